// Helpers of the message bus's tests: the bus manager booted on a thread of the thread manager
// (framework on the virtual clock, typed messaging started), code run on a given framework
// thread, handlers that record what they got, and a writer that keeps descriptions as text.
#pragma once

#include "MSGITestSupport.h"

#include "platform/oxf/OMReactive.h"
#include "platform/oxf/OMThread.h"
#include "platform/oxf/OXF.h"
#include "runtime/MSB/CMsgBus.h"
#include "runtime/MSB/CMsgBusMGR.h"
#include "runtime/MSBI/CMsgBusClient.h"
#include "runtime/MSBI/CMsgHandler.h"
#include "runtime/MSBI/IMsg.h"
#include "runtime/MSGI/CPendingMessages.h"
#include "runtime/SYMI/CStepToken.h"
#include "runtime/SYMI/IManagerCB.h"
#include "runtime/THM/CThreadMGR.h"
#include "runtime/tests/ClosureRunner.h"
#include "serialisation/BTI/ITypedWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <vector>

namespace MSBTest
{

// Runs closures on an existing framework thread (one the test does not own).
class CThreadRunner : public MSGITest::CClosureRunner
{
public:
    explicit CThreadRunner(OMThread* thread) : MSGITest::CClosureRunner(thread)
    {
        setShouldDelete(false);
        startBehavior();
    }

    void run(std::function<void()> fn)
    {
        ASSERT_TRUE(MSGITest::CClosureRunner::run(std::move(fn)));
    }
};

// What handlers saw, in order; filled on any thread. Tests wait for a count.
class CBusLog
{
public:
    void add(const std::string& entry)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_entries.push_back(entry);
        }
        m_changed.notify_all();
    }
    std::vector<std::string> get() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_entries;
    }
    void waitFor(size_t count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return m_entries.size() >= count; });
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_entries;
};

// The step callback of the manager's phase calls: records failures.
class CStepCB : public SYMI::IManagerCB
{
public:
    void onDone() override { ++done; }
    void onFatalError() override { ++failed; }
    std::atomic<int> done{0};
    std::atomic<int> failed{0};
};

// A plain handler: handles on the bus thread; logs "name:MessageName".
class CLogHandler : public MSBI::CMsgHandler
{
public:
    CLogHandler(std::string name, CBusLog& log) : m_name(std::move(name)), m_log(log) {}

    const char* getName() const override { return m_name.c_str(); }
    void dispatchMsg(MSBI::IMsg& message) override
    {
        m_log.add(m_name + ":" + message.getName());
        if (onMessage)
            onMessage(message);
    }
    void onSubscribed(bool done) override { subscribedAnswers.push_back(done); }
    void onUnsubscribed(bool done) override { unsubscribedAnswers.push_back(done); }

    std::function<void(MSBI::IMsg&)> onMessage;
    std::vector<bool> subscribedAnswers;
    std::vector<bool> unsubscribedAnswers;

private:
    std::string m_name;
    CBusLog& m_log;
};

// The bus manager as the start-up sequence makes it, created and initialised on its thread.
class CBusFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!OSSI::IOSServiceMGR::hasInstance())
            OSSI::IOSServiceMGR::setInstance(new OSSWin32::COSServiceMGR());
        ASSERT_TRUE(OXF::init(0, nullptr, 10, 100, OXF::Clock::Virtual));
        MSGI::CPendingMessages::getInstance().resetForTest();
        MSGI::startMessaging();
        THM::CThreadMGR::createInstance();
        m_manager = new MSB::CMsgBusMGR();
        SYMI::registerThreadOwner(m_manager);
        MSBI::IMsgBusMGR::setInstance(m_manager);
        m_busThread = std::make_unique<CThreadRunner>(m_manager->getThread());
        onBusThread([this] { m_manager->doCreateSubSystem(); });
        if (initialiseAtSetUp())
            initialise();
    }

    void TearDown() override
    {
        if (m_manager->getMsgBus() != nullptr)
            onBusThread([this] { m_manager->doTerminate(); });
        OXF::waitAllIdle();
        m_busThread.reset();
        delete m_manager;
        THM::CThreadMGR::deleteInstance();
        OXF::end();
    }

    virtual bool initialiseAtSetUp() const { return true; }

    void initialise()
    {
        onBusThread([this] { m_manager->doInitialize(new SYMI::CStepToken(&m_stepCB)); });
        OXF::waitAllIdle();
        ASSERT_EQ(0, m_stepCB.failed.load());
    }

    void onBusThread(std::function<void()> fn) { m_busThread->run(std::move(fn)); }
    MSB::CMsgBus& bus() { return *static_cast<MSB::CMsgBus*>(m_manager->getMsgBus()); }
    // Registers on the bus thread, as components do on their own threads.
    void registerHandler(MSBI::CMsgHandler& handler, int priority = 1)
    {
        handler.registerAtMsgBus(priority);
    }

    MSB::CMsgBusMGR* m_manager = nullptr;
    std::unique_ptr<CThreadRunner> m_busThread;
    CStepCB m_stepCB;
};

// Keeps a description as plain text: texts as they are, numbers in decimal.
class CTextWriter : public BTI::ITypedWriter
{
public:
    std::string text;

    void flush() override {}
    int getCurrentPos() override { return static_cast<int>(text.size()); }
    bool isOk() override { return true; }
    using BTI::ITypedWriter::write;
    ITypedWriter& write(char value) override { return append(std::string(1, value)); }
    ITypedWriter& write(const BTI::CByteArray&) override { return *this; }
    ITypedWriter& write(uint16_t value) override { return append(std::to_string(value)); }
    ITypedWriter& write(uint32_t value) override { return append(std::to_string(value)); }
    ITypedWriter& write(const std::string& value) override { return append(value); }
    ITypedWriter& write(int16_t value) override { return append(std::to_string(value)); }
    ITypedWriter& write(int32_t value) override { return append(std::to_string(value)); }
    ITypedWriter& write(float value) override { return append(std::to_string(value)); }
    ITypedWriter& write(double value) override { return append(std::to_string(value)); }
    ITypedWriter& write(unsigned char value) override { return append(std::to_string(value)); }
    void setCurrentPos(int) override {}
    void writeBytes(const void*, int) override {}
    void writeChars(const char* data, int length) override
    {
        text.append(data, static_cast<size_t>(length));
    }

private:
    ITypedWriter& append(const std::string& value)
    {
        text += value;
        return *this;
    }
};

} // namespace MSBTest
