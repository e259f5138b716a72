// Helpers of the user-interface core's tests: a log of what reactives and handles did, in
// order, from any thread; reactive things that record their actions and keep their handle
// copies while told to; and a fixture with the framework on the virtual clock, the message bus
// booted on its thread, and a framework thread "UIThread" for the things under test.
#pragma once

#include "runtime/tests/MSBTestSupport.h"

#include "platform/oxf/OMThread.h"
#include "platform/oxf/OXF.h"
#include "runtime/MSBI/CMsgSystemInitialized.h"
#include "ui_utilities/UICI/CUIConfirmation.h"
#include "ui_utilities/UICI/CUIThingContainer.h"
#include "ui_utilities/UICI/IUIReactive.h"
#include "ui_utilities/UICI/IUIReactiveAndMsgHandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace UICITest
{

class CLog
{
public:
    void add(const std::string& entry)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_entries.push_back(entry);
    }
    std::vector<std::string> get() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_entries;
    }
    // The entries joined by ", ".
    std::string text() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::string out;
        for (const auto& entry : m_entries)
            out += (out.empty() ? "" : ", ") + entry;
        return out;
    }
    int count(const std::string& entry) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return static_cast<int>(std::count(m_entries.begin(), m_entries.end(), entry));
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_entries.clear();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_entries;
};

// The callback of a handle the test holds: "<name> done" or "<name> failed".
class CHandleCB : public UICI::IUIConfirmationCB
{
public:
    CHandleCB(std::string name, CLog& log) : m_name(std::move(name)), m_log(log) {}
    void onUIConfirmDone() override { m_log.add(m_name + " done"); }
    void onUIConfirmFailed() override { m_log.add(m_name + " failed"); }

private:
    std::string m_name;
    CLog& m_log;
};

// What both recording reactives share: the log entries of their actions ("<name> activate",
// "<name> deactivate", "<name> startThings", "<name> terminateThings", "<name> deleted") and,
// while keepHandles is set, the copies of the handles they were given. Otherwise activate and
// deactivate hand the handle to the children.
template <class Base> class TRecording : public Base
{
public:
    TRecording(std::string name, CLog& log, OMThread* thread = nullptr)
        : Base(thread), m_name(std::move(name)), m_log(log)
    {
    }
    ~TRecording() override
    {
        m_log.add(m_name + " deleted");
        deleted->store(true);
    }

    void activate(UICI::CUIConfirmationPtr handle) override
    {
        m_log.add(m_name + " activate");
        if (keepHandles)
            kept.push_back(handle);
        else
            this->getContainer()->initialize(handle);
    }
    void deactivate(UICI::CUIConfirmationPtr handle) override
    {
        m_log.add(m_name + " deactivate");
        if (keepHandles)
            kept.push_back(handle);
        else
            this->getContainer()->deInitialize(handle);
    }
    void startThings() override
    {
        m_log.add(m_name + " startThings");
        Base::startThings();
    }
    void terminateThings() override
    {
        m_log.add(m_name + " terminateThings");
        Base::terminateThings();
    }

    // Only while the reactive's thread is idle.
    void releaseKept() { kept.clear(); }
    void failKept()
    {
        for (auto& handle : kept)
            handle->fail();
        kept.clear();
    }

    const std::string& name() const { return m_name; }

    bool keepHandles = false;
    std::vector<UICI::CUIConfirmationPtr> kept;
    // Set by the destructor; the test keeps its own copy.
    std::shared_ptr<std::atomic<bool>> deleted = std::make_shared<std::atomic<bool>>(false);

protected:
    std::string m_name;
    CLog& m_log;
};

using CRecordingReactive = TRecording<UICI::IUIReactive>;

// A bus handler that takes the system-initialised message: "<name> got <text>", with " (own
// thread)" when it runs on the handler's thread.
class CRecordingHandler : public TRecording<UICI::IUIReactiveAndMsgHandler>
{
public:
    using TRecording::TRecording;
    const char* getName() const override { return m_name.c_str(); }
    void handle(MSBI::CMsgSystemInitialized& message) override
    {
        const bool own = OMThread::getCurrentThread() == getThread();
        m_log.add(m_name + " got " + message.getText() + (own ? " (own thread)" : " (other)"));
    }
};

class CUIFixture : public MSBTest::CBusFixture
{
protected:
    void SetUp() override
    {
        MSBTest::CBusFixture::SetUp();
        m_uiThread = std::make_unique<OMThread>("UIThread");
        ASSERT_TRUE(m_uiThread->start());
        m_uiRunner = std::make_unique<MSBTest::CThreadRunner>(m_uiThread.get());
    }

    void TearDown() override
    {
        // What the test left alive lets its handles go and is deleted on its own thread,
        // outside its step.
        OXF::waitAllIdle();
        std::vector<SMade> alive;
        for (const auto& made : m_made)
            if (!made.deleted->load())
                alive.push_back(made);
        for (const auto& made : alive)
            destroy(made);
        m_uiRunner.reset();
        m_uiThread.reset();
        MSBTest::CBusFixture::TearDown();
    }

    OMThread* uiThread() const { return m_uiThread.get(); }
    void onUIThread(std::function<void()> fn) { m_uiRunner->run(std::move(fn)); }

    // A reactive of the test; the fixture deletes it at the end unless it ended before.
    template <class R> R* make(const std::string& name)
    {
        auto* reactive = new R(name, log);
        m_made.push_back({reactive, reactive->deleted, [reactive] { reactive->releaseKept(); }});
        return reactive;
    }

    // The same, made on the test's UI thread: things that receive or send messages belong to the
    // thread that makes them.
    template <class R> R* makeOnUIThread(const std::string& name)
    {
        R* reactive = nullptr;
        onUIThread([&] { reactive = new R(name, log); });
        m_made.push_back({reactive, reactive->deleted, [reactive] { reactive->releaseKept(); }});
        return reactive;
    }

    // Lets the reactive's kept handles go, then deletes it on its thread, outside its step.
    void destroy(UICI::IUIReactive* reactive)
    {
        for (const auto& made : m_made)
            if (made.reactive == reactive && !made.deleted->load())
                destroy(made);
    }

    // The innermost state's name once every thread is idle, or "deleted".
    std::string stateOf(UICI::IUIReactive* reactive)
    {
        OXF::waitAllIdle();
        // The newest entry: a new reactive may take the place of one deleted before.
        for (auto made = m_made.rbegin(); made != m_made.rend(); ++made)
            if (made->reactive == reactive)
                return made->deleted->load() ? "deleted" : reactive->getCurrentStateName();
        return reactive->getCurrentStateName();
    }

    CLog log;
    // Callbacks of the handles a test holds; they outlive every handle of the test.
    CHandleCB rootCB{"root", log};
    CHandleCB otherCB{"other", log};

private:
    struct SMade
    {
        UICI::IUIReactive* reactive;
        std::shared_ptr<std::atomic<bool>> deleted;
        std::function<void()> releaseKept;
    };

    void destroy(const SMade& made)
    {
        onUIThread([&made] { made.releaseKept(); });
        OXF::waitAllIdle();
        onUIThread([&made] { delete made.reactive; });
        OXF::waitAllIdle();
    }

    std::unique_ptr<OMThread> m_uiThread;
    std::unique_ptr<MSBTest::CThreadRunner> m_uiRunner;
    std::vector<SMade> m_made;
};

} // namespace UICITest
