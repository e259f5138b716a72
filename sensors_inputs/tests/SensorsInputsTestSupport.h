// Helpers of the sensors' and inputs' tests: the message bus and one input subsystem manager
// (key input control or manual increment encoders) booted on their threads as the system
// manager boots them, subscribers that record what reached them, and a capture of the warnings
// of one trace zone.
#pragma once

#include "cmake/TestSourceRoot.h"
#include "runtime/MSBI/IMsg.h"
#include "runtime/SYMI/CStepToken.h"
#include "runtime/tests/MSBTestSupport.h"
#include "scripts/tests/CMDITraceCapture.h"
#include "sensors_inputs/KICI/CMsgKICKeyStateChanged.h"
#include "sensors_inputs/MIEI/CMsgMIEEncoderValueChanged.h"
#include "serialisation/TCSI/CTraceZone.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace SensorsInputsTest
{

// The source tree's root: T52_SOURCE_DIR under CTest, the configured tree otherwise.
inline std::string sourceDir()
{
    return t52test::sourceRoot();
}

// A file of the source tree (a shipped import file, a golden table) as text.
inline std::string shippedText(const std::string& relative)
{
    std::ifstream in(sourceDir() + "/" + relative, std::ios::binary);
    EXPECT_TRUE(in.good()) << relative;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The object of an import file, without the file's <OBJECT> frame.
inline std::string objectOf(const std::string& file)
{
    const size_t begin = file.find("<OBJECT>");
    const size_t end = file.rfind("</OBJECT>");
    if (begin == std::string::npos || end == std::string::npos)
        return file;
    return file.substr(begin + 8, end - begin - 8);
}

// What a receiver got, one line per message, in arrival order; filled on its thread.
class CLines
{
public:
    void add(std::string line)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(std::move(line));
    }
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_lines, {});
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

// A key subscriber: "<key> down" or "<key> up" per key message.
class CKeyLog : public KICI::CMsgKICKeyStateChanged::CMsgKICKeyStateChangedReceiver
{
public:
    using KICI::CMsgKICKeyStateChanged::CMsgKICKeyStateChangedReceiver::receive;
    void receive(const KICI::CMsgKICKeyStateChanged& message) override
    {
        lines.add(std::to_string(message.getKeyCode()) +
                  (message.getKeyPressed() ? " down" : " up"));
    }

    CLines lines;
};

// An encoder subscriber: "<code> <delta> <ticks per rotation>" per encoder message.
class CEncoderLog : public MIEI::CMsgMIEEncoderValueChanged::CMsgMIEEncoderValueChangedReceiver
{
public:
    using MIEI::CMsgMIEEncoderValueChanged::CMsgMIEEncoderValueChangedReceiver::receive;
    void receive(const MIEI::CMsgMIEEncoderValueChanged& message) override
    {
        lines.add(std::to_string(message.getEncoderCode()) + " " +
                  std::to_string(message.getDelta()) + " " +
                  std::to_string(message.getTicksPerRotation()));
    }

    CLines lines;
};

// The warnings traced in the zone named zoneName while the capture lives.
class CWarningCapture : public TCSI::CTraceZone::ISink
{
public:
    explicit CWarningCapture(std::string zoneName) : m_zoneName(std::move(zoneName))
    {
        TCSI::CTraceZone::setSink(this);
    }
    ~CWarningCapture() override { TCSI::CTraceZone::setSink(nullptr); }

    void getWriter(RcPtr<BTI::ITypedWriter>& out, const TCSI::CTraceZone& zone, int level,
                   int) override
    {
        if (m_zoneName != zone.getName() || level != TCSI::eWarning)
            return;
        out = RcPtr<BTI::ITypedWriter>(
            new CMDITest::CTextWriter([this](const std::string& text) { m_lines.add(text); }));
    }

    std::vector<std::string> take() { return m_lines.take(); }

private:
    std::string m_zoneName;
    CLines m_lines;
};

// The bus manager and the input manager as the start-up sequence makes them: each on its own
// thread of the thread manager, the input manager created, its relations resolved and
// initialised after the bus. terminateInput walks the input manager through the termination.
template <class Manager> class TInputFixture : public MSBTest::CBusFixture
{
protected:
    void SetUp() override
    {
        MSBTest::CBusFixture::SetUp();
        m_input = new Manager();
        SYMI::registerThreadOwner(m_input);
        Manager::setInstance(m_input);
        m_inputThread = std::make_unique<MSBTest::CThreadRunner>(m_input->getThread());
        onInputThread([this] {
            m_input->doCreateSubSystem();
            m_resolved = m_input->doResolveRelations();
            m_input->doInitialize(new SYMI::CStepToken(&m_inputCB));
        });
        OXF::waitAllIdle();
        ASSERT_TRUE(m_resolved);
        ASSERT_EQ(0, m_inputCB.failed.load());
        m_subscribers = std::make_unique<MSGITest::CTestThread>("UI", 5);
    }

    void TearDown() override
    {
        onSubscribers([this] { m_logs.clear(); });
        m_subscribers.reset();
        terminateInput();
        MSBTest::CBusFixture::TearDown();
    }

    void terminateInput()
    {
        if (m_input == nullptr)
            return;
        const int done = m_inputCB.done.load();
        onInputThread([this] { m_input->doPrepareTerminate(new SYMI::CStepToken(&m_inputCB)); });
        OXF::waitAllIdle();
        EXPECT_EQ(done + 1, m_inputCB.done.load()) << "the preparation did not complete";
        onInputThread([this] { m_input->doTerminate(); });
        OXF::waitAllIdle();
        m_inputThread.reset();
        delete m_input;
        m_input = nullptr;
    }

    // A subscriber made on the subscribers' thread, which also destroys it at the end.
    template <class Log> Log& makeLog()
    {
        Log* log = nullptr;
        onSubscribers([&] {
            auto made = std::make_unique<Log>();
            log = made.get();
            m_logs.push_back(std::move(made));
        });
        return *log;
    }

    void onInputThread(std::function<void()> fn) { m_inputThread->run(std::move(fn)); }
    void onSubscribers(std::function<void()> fn) { m_subscribers->run(std::move(fn)); }
    // Posts the panel's bus message and lets every thread finish with it.
    void panel(MSBI::IMsg* message)
    {
        bus().sendMsg(message);
        OXF::waitAllIdle();
    }

    Manager* m_input = nullptr;
    std::unique_ptr<MSBTest::CThreadRunner> m_inputThread;
    MSBTest::CStepCB m_inputCB;
    bool m_resolved = false;
    // The thread of the test's subscribers, and the subscribers made on it.
    std::unique_ptr<MSGITest::CTestThread> m_subscribers;
    std::vector<std::unique_ptr<MSGI::IMsgReceiver>> m_logs;
};

} // namespace SensorsInputsTest
