// The real window thread for tests: the framework on a virtual clock with messaging, the window
// loop on a CWinMsgAdapter whose host window is headless or on the display, a registry file of
// the test process, and a reactive of the window thread that runs the functions it is sent.
// A fixture starts the framework, makes its window-thread reactives, then starts the loop; it
// stops the loop, drops its reactives, then ends the framework.
#pragma once

#include "ui_framework/UUII/CUUIWinThread.h"
#include "ui_framework/UUIWin32/CWinMsgAdapter.h"

#include "io/PDCI/CMsgPDCPointingStateChanged.h"
#include "platform/oxf/OXF.h"
#include "platform/win/WinRegistry.h"
#include "runtime/MSGI/CPendingMessages.h"
#include "runtime/OSSI/IOSServiceMGR.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "runtime/SYMI/CStepToken.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

namespace windowthread
{

struct StepResult : SYMI::IManagerCB
{
    void onDone() override { done = true; }
    void onFatalError() override { failed = true; }
    std::atomic<bool> done{false};
    std::atomic<bool> failed{false};
};

struct evRunOnWindow : OMEventOf<911>
{
    explicit evRunOnWindow(std::function<void()> f) : fn(std::move(f)) {}
    std::function<void()> fn;
};

// Runs the functions it is sent on the window thread, in order.
class WindowRunner : public OMReactive
{
public:
    WindowRunner() : OMReactive(UUII::CUUIWinThread::getInstance()) { setShouldDelete(false); }
    void run(std::function<void()> fn) { ASSERT_TRUE(send(new evRunOnWindow(std::move(fn)))); }
    // Run, and every thread idle again.
    void runAndWait(std::function<void()> fn)
    {
        run(std::move(fn));
        OXF::waitAllIdle();
    }

protected:
    bool takeEvent(OMEvent& event) override
    {
        static_cast<evRunOnWindow&>(event).fn();
        return true;
    }
};

// A registry file of this test process under the name, without a file left from before; the
// registry reads it anew.
inline std::string useFreshRegistry(const std::string& name)
{
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("t52-" + name + "-registry-" + std::to_string(::getpid())))
                                 .string();
    ::setenv("T52_REGISTRY", path.c_str(), 1);
    std::filesystem::remove(path);
    std::filesystem::remove(path + ".bad");
    WinRegistry::reset();
    return path;
}

inline void dropRegistry(const std::string& path)
{
    std::filesystem::remove(path);
    std::filesystem::remove(path + ".bad");
    ::unsetenv("T52_REGISTRY");
}

// Touches travel as pointing messages: messaging runs, the pointer state is fresh.
inline void startFramework(bool headless)
{
    ::setenv("T52_HEADLESS", headless ? "1" : "0", 1);
    if (!OSSI::IOSServiceMGR::hasInstance())
        OSSI::IOSServiceMGR::setInstance(new OSSWin32::COSServiceMGR());
    ASSERT_TRUE(OXF::init(0, nullptr, 10, 100, OXF::Clock::Virtual));
    MSGI::CPendingMessages::getInstance().resetForTest();
    MSGI::startMessaging();
    PDCI::CMsgPDCPointingStateChanged::resetPointerState();
    ASSERT_TRUE(OXF::start());
}

// Up once the window thread reports its start step done.
inline void startWindowLoop(StepResult& started)
{
    UUII::CUUIWinThread::getInstance()->startWinLoop(
        new UUIWin32::CWinMsgAdapter(), SYMI::CStepTokenPtr(new SYMI::CStepToken(&started)));
    OXF::waitAllIdle();
    ASSERT_TRUE(started.done);
}

inline void stopWindowLoop()
{
    UUII::CUUIWinThread::getInstance()->terminateWinLoop();
    OXF::waitAllIdle();
    UUII::CUUIWinThread::deleteInstance();
}

inline void endFramework()
{
    OXF::end();
    ::unsetenv("T52_HEADLESS");
}

} // namespace windowthread
