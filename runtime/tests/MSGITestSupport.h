// Helpers of the message system's tests: framework threads of chosen priorities on which a test
// runs code (senders and receivers belong to the thread that makes them), and a fixture that
// brings up the framework on the virtual clock with messaging started.
#pragma once

#include "platform/oxf/OMEvent.h"
#include "platform/oxf/OMReactive.h"
#include "platform/oxf/OMThread.h"
#include "platform/oxf/OXF.h"
#include "runtime/MSGI/CPendingMessages.h"
#include "runtime/OSSI/IOSServiceMGR.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "runtime/tests/ClosureRunner.h"

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <memory>
#include <string>

namespace MSGITest
{

// Runs closures for the test on a framework thread made elsewhere (a thread manager's working
// thread, say).
class CThreadRunner
{
public:
    explicit CThreadRunner(OMThread* thread) : m_runner(std::make_unique<CClosureRunner>(thread))
    {
        m_runner->startBehavior();
    }

    // The runner's last step may still be ending on its thread: let it end first.
    ~CThreadRunner()
    {
        OMThread* thread = m_runner->getThread();
        if (thread != nullptr && thread->isRunning())
        {
            thread->waitIdle();
        }
    }

    // Runs fn on the thread and returns when it is done.
    void run(std::function<void()> fn) { ASSERT_TRUE(m_runner->run(std::move(fn))); }

    // Queues fn for the thread without waiting for it.
    void post(std::function<void()> fn) { ASSERT_TRUE(m_runner->post(std::move(fn))); }

private:
    std::unique_ptr<CClosureRunner> m_runner;
};

// A framework thread of its own that runs closures for the test.
class CTestThread
{
public:
    CTestThread(const std::string& name, int32_t priority,
                uint32_t queueSize = OMThread::DefaultQueueSize,
                uint32_t lateSize = OMThread::DefaultLateSize)
        : m_thread(std::make_unique<OMThread>(name, priority, 0, queueSize, lateSize))
    {
        m_thread->start();
        m_runner = std::make_unique<CThreadRunner>(m_thread.get());
    }

    ~CTestThread()
    {
        m_thread->stop();
        m_runner.reset();
        m_thread.reset();
    }

    void run(std::function<void()> fn) { m_runner->run(std::move(fn)); }
    void post(std::function<void()> fn) { m_runner->post(std::move(fn)); }
    OMThread* get() const { return m_thread.get(); }

private:
    std::unique_ptr<OMThread> m_thread;
    std::unique_ptr<CThreadRunner> m_runner;
};

// The framework on the virtual clock, the operating-system services, and messaging either
// started (the usual case) or still parking.
class CMessagingFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!OSSI::IOSServiceMGR::hasInstance())
        {
            OSSI::IOSServiceMGR::setInstance(new OSSWin32::COSServiceMGR());
        }
        ASSERT_TRUE(OXF::init(0, nullptr, 10, 100, OXF::Clock::Virtual));
        MSGI::CPendingMessages::getInstance().resetForTest();
        if (startMessaging())
        {
            MSGI::startMessaging();
        }
    }

    void TearDown() override
    {
        OXF::waitAllIdle();
        OXF::end();
    }

    virtual bool startMessaging() const { return true; }
};

} // namespace MSGITest
