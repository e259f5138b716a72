// The send-message and execute-command buttons, run on a thread standing in for the window
// thread: messages by class name reach receivers on other threads (the one kept message sent
// again while a slow receiver still reads it), and commands run as script files on V: or as
// script text, each execution in an executer of its own.
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "platform/win/tests/WinTestFolder.h"
#include "scripts/tests/CMDITestSupport.h"
#include "serialisation/TCSI/CObservableRegistry.h"
#include "ui_utilities/UICI/CMsgUICInput.h"
#include "ui_utilities/UICI/UICIRegistration.h"
#include "ui_utilities/UICUtil/CUIActionExecuteCmd.h"
#include "ui_utilities/UICUtil/CUIActionSendMsg.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace
{

using CMDITest::CLog;
using CMDITest::script;
using CMDITest::step;
using UICUtil::CUIActionExecuteCmd;
using UICUtil::CUIActionSendMsg;

// A message without fields, known to the factory under names a test chooses.
class CMsgUITestPing : public MSGI::TMessage<CMsgUITestPing>
{
    MSGI_MESSAGE(CMsgUITestPing, 0)

public:
    void serializeAttributes(SERI::ISerContext&) override {}
};

// Every input as "<text>#<serial number>"; the first receive may be held until released.
class CInputLog : public UICI::CMsgUICInput::CMsgUICInputReceiver,
                  public CMsgUITestPing::CMsgUITestPingReceiver
{
public:
    using CMsgUITestPing::CMsgUITestPingReceiver::receive;
    using UICI::CMsgUICInput::CMsgUICInputReceiver::receive;

    void holdFirst() { m_hold = true; }
    void receive(const UICI::CMsgUICInput& message) override
    {
        if (m_hold.exchange(false))
        {
            m_entered.set_value();
            m_release.get_future().wait();
        }
        add(message.getText() + "#" + std::to_string(message.getSerialNumber()));
    }
    void receive(const CMsgUITestPing&) override { add("ping"); }

    std::future<void> entered() { return m_entered.get_future(); }
    void release() { m_release.set_value(); }
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_lines, {});
    }

private:
    void add(const std::string& line)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(line);
    }

    std::atomic<bool> m_hold{false};
    std::promise<void> m_entered;
    std::promise<void> m_release;
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

class UICUtilMessageAndCommandActionsTest : public CMDITest::CMDIFixture
{
protected:
    void SetUp() override
    {
        CMDIFixture::SetUp();
        FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory());
        UICI::registerMessageCreators();
        CMsgUITestPing::registerCreator();
        m_receiverThread = std::make_unique<MSGITest::CTestThread>("Receiver", 12);
        m_receiverThread->run([this] { m_inputs = std::make_unique<CInputLog>(); });
    }
    void TearDown() override
    {
        OXF::waitAllIdle();
        dropAction();
        m_receiverThread->run([this] { m_inputs.reset(); });
        m_receiverThread.reset();
        CMDIFixture::TearDown();
        FSAI::IAbstractFactory::deleteInstance();
    }

    // The action is made, run and dropped on the window thread's stand-in, where its sender
    // belongs.
    template <class Action, class... Args> void make(Args... args)
    {
        m_thread->run([&] { m_action = new Action(args...); });
    }
    void dropAction()
    {
        m_thread->run([&] { m_action = nullptr; });
    }
    // Runs the action and waits until all it started is done.
    void execute()
    {
        m_thread->run([&] { m_action->execute(); });
        OXF::waitAllIdle();
    }

    WinTestFolder m_folder;
    std::unique_ptr<MSGITest::CTestThread> m_receiverThread;
    std::unique_ptr<CInputLog> m_inputs;
    UIF::TUIFRef<UICI::IUIAction> m_action;
};

TEST_F(UICUtilMessageAndCommandActionsTest, TheTextInputReachesItsReceiverOncePerExecution)
{
    make<CUIActionSendMsg>(std::string("CMsgUICInput"), std::string("<Text>\"Exit\"</Text>"));
    execute();
    const std::vector<std::string> first = m_inputs->take();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].substr(0, 5), "Exit#");
    execute();
    // The same message object again: its serial number is the one of the first send.
    EXPECT_EQ(m_inputs->take(), first);
}

TEST_F(UICUtilMessageAndCommandActionsTest, TheKeptMessageIsSentAgainWhileASlowReceiverReadsIt)
{
    make<CUIActionSendMsg>(std::string("CMsgUICInput"), std::string("<Text>\"Exit\"</Text>"));
    m_inputs->holdFirst();
    std::future<void> entered = m_inputs->entered();
    m_thread->run([&] { m_action->execute(); });
    entered.wait();
    // The receiver is still in its first receive: two more sends of the same object queue up.
    m_thread->run([&] {
        m_action->execute();
        m_action->execute();
    });
    m_inputs->release();
    OXF::waitAllIdle();
    const std::vector<std::string> lines = m_inputs->take();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].substr(0, 5), "Exit#");
    EXPECT_EQ(lines[1], lines[0]);
    EXPECT_EQ(lines[2], lines[0]);
}

TEST_F(UICUtilMessageAndCommandActionsTest, AClassNameIsLookedUpAgainUntilTheFactoryKnowsIt)
{
    // A name of this run only, so that the test passes again in the same process.
    static int s_run = 0;
    const std::string name = "CMsgUITestLate" + std::to_string(++s_run);
    make<CUIActionSendMsg>(name, std::string());
    execute();
    execute();
    EXPECT_TRUE(m_inputs->take().empty());
    MSGI::IMsgFactory::registerMsgCreator(name.c_str(), &CMsgUITestPing::create);
    // An empty content is read as the empty object: the default message goes out.
    execute();
    EXPECT_EQ(m_inputs->take(), std::vector<std::string>{"ping"});
}

TEST_F(UICUtilMessageAndCommandActionsTest, ANameAsAFileAndEverythingElseAsScriptText)
{
    m_folder.write("AppData/V/once.xml", script(step("file once"), 1));
    m_folder.write("AppData/V/sub/deeper.xml", script(step("file deeper"), 1));
    m_folder.write("AppData/V/twice.xml.xml", script(step("file twice"), 1));
    m_folder.write("AppData/V/more.xml.bak", script(step("file more"), 1));
    m_folder.write("AppData/V/CAPS.XML", script(step("file caps"), 1));
    const struct
    {
        std::string command;
        const char* ran;
    } cases[] = {
        {"once.xml", "file once"},
        {"V:\\sub\\deeper.xml", "file deeper"},
        // Script text that cannot be read as a script: ended at once.
        {"twice.xml.xml", ""},
        {"more.xml.bak", ""},
        {"CAPS.XML", ""},
        {"missing.xml", ""},
        {script(step("inline.xml"), 1), "inline.xml"},
        {script(step("one") + step("two"), 2), "one two"},
    };
    const std::size_t observables = TCSI::CObservableRegistry::getInstance()->getObservableCount();
    for (const auto& c : cases)
    {
        make<CUIActionExecuteCmd>(c.command.c_str());
        execute();
        EXPECT_EQ(CLog::take(), c.ran) << c.command;
        EXPECT_EQ(TCSI::CObservableRegistry::getInstance()->getObservableCount(), observables)
            << "the executer of " << c.command << " has ended";
    }
}

TEST_F(UICUtilMessageAndCommandActionsTest, EachExecutionStartsAnExecuterOfItsOwn)
{
    const std::string command = script(CMDITest::wait(1000) + step("after"), 2);
    make<CUIActionExecuteCmd>(command.c_str());
    const std::size_t observables = TCSI::CObservableRegistry::getInstance()->getObservableCount();
    execute();
    execute();
    EXPECT_EQ(TCSI::CObservableRegistry::getInstance()->getObservableCount(), observables + 2);
    OXF::stepMs(1000);
    EXPECT_EQ(CLog::take(), "after after");
    EXPECT_EQ(TCSI::CObservableRegistry::getInstance()->getObservableCount(), observables);
}

TEST(UICUtilExecuteCmdDeathTest, ANullCommandIsABrokenInvariant)
{
    EXPECT_DEATH(CUIActionExecuteCmd(nullptr), "command != nullptr");
}

} // namespace
