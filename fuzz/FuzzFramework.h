// What a fuzz target needs of the framework when the component it feeds lives on a framework
// thread (the emulator's points make message receivers, which belong to the thread that makes
// them): the operating-system services, the framework on the virtual clock with messaging
// started, and one framework thread that runs the target's work. Made at the first use and
// kept for the whole process, as the fuzzer calls the target again and again.
#pragma once

#include "platform/oxf/OMEvent.h"
#include "platform/oxf/OMReactive.h"
#include "platform/oxf/OMThread.h"
#include "platform/oxf/OXF.h"
#include "runtime/MSGI/CPendingMessages.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "runtime/tests/ClosureRunner.h"

#include <chrono>
#include <functional>
#include <future>
#include <utility>

namespace fuzzframework
{

class CFrameworkThread
{
public:
    // The process's one, started at the first call.
    static CFrameworkThread& instance()
    {
        static CFrameworkThread* thread = new CFrameworkThread();
        return *thread;
    }

    // Runs fn on the framework thread and returns when it is done.
    void run(std::function<void()> fn)
    {
        if (!m_runner->run(std::move(fn)))
            __builtin_trap();
    }

    // The framework thread, for targets whose objects must be made on it.
    OMThread* getThread() const { return m_thread; }

private:
    CFrameworkThread()
    {
        OSSWin32::COSServiceMGR::installDefault();
        if (!OXF::init(0, nullptr, 10, 100, OXF::Clock::Virtual))
            __builtin_trap();
        MSGI::startMessaging();
        m_thread = new OMThread("Fuzz", 15);
        if (!m_thread->start())
            __builtin_trap();
        m_runner = new MSGITest::CClosureRunner(m_thread);
        m_runner->startBehavior();
    }

    OMThread* m_thread;
    MSGITest::CClosureRunner* m_runner;
};

// Runs closures on a framework thread of the caller's, stepping the virtual clock while it
// waits (for targets whose components pause their thread on the clock).
class CClockSteppingRunner : public MSGITest::CClosureRunner
{
public:
    using MSGITest::CClosureRunner::CClosureRunner;

    // Runs fn and returns when it has run. The thread may be paused on the virtual clock
    // (a stepper command settling), so the clock is stepped meanwhile.
    void run(std::function<void()> fn)
    {
        std::future<void> done;
        if (!hand(std::move(fn), done))
            __builtin_trap();
        while (done.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            OXF::stepTicks(1);
        // What fn threw ends the target here, as it did on the runner's thread.
        done.get();
    }
};

} // namespace fuzzframework
