// The service script runner with a script archive packed into a temporary data folder: which
// sub-modes have a script, a run from start to its end, aborts, load failures, test responses
// from elsewhere, the status text and its display buffer. The runner lives on a script thread as
// on the window thread; a peer thread records the test responses and sends what other parts of
// the machine send.
#include "cmake/TestSourceRoot.h"
#include "machine_control/MACI/CMsgMACSystemModeChanged.h"
#include "machine_control/MACI/MACIRegistration.h"
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "persistence/PLA/CZIPFileHandler.h"
#include "persistence/tests/ZIPTestTools.h"
#include "platform/win/tests/WinTestFolder.h"
#include "runtime/SYMI/ERunModes.h"
#include "scripts/tests/CMDITestSupport.h"
#include "service_mode/SRCI/CMsgSRCTestCommand.h"
#include "service_mode/SRCI/CMsgSRCTestResponse.h"
#include "service_mode/SRCI/CMsgSRCTestUserConfirmed.h"
#include "service_mode/SRCI/SRCIRegistration.h"
#include "ui_framework/UIF/IUIFTextProvider.h"
#include "ui_subapps/UICSrc/CUICSrcScriptRunner.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>

using namespace CMDITest;
using UICSrc::CUICSrcScriptRunner;

namespace
{

// Another part of the machine: records the test responses it gets and sends responses, script
// output and user confirmations of its own.
class CPeer : public SRCI::CMsgSRCTestResponse::CMsgSRCTestResponseReceiver
{
public:
    CPeer() { setOwnSender(&response); }
    void receive(const SRCI::CMsgSRCTestResponse& message) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_responses.push_back(message.getResponse());
    }
    std::vector<int32_t> responses()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_responses;
    }

    SRCI::CMsgSRCTestResponse::CMsgSRCTestResponseSender response;
    CMDI::CMsgCMDOutput::CMsgCMDOutputSender output;
    SRCI::CMsgSRCTestUserConfirmed::CMsgSRCTestUserConfirmedSender confirmed;

private:
    std::mutex m_mutex;
    std::vector<int32_t> m_responses;
};

std::string trace(const std::string& text)
{
    return element("CCmdTrace", "<Level>\"Info\"</Level><Text>\"" + text + "\"</Text>");
}

// Sub-mode 33's script: a line, a second of waiting, another line.
const std::string kKeyboardScript = script(trace("one") + wait(1000) + trace("two"), 3);

class UICSrcScriptRunnerTest : public CMDIFixture
{
protected:
    void SetUp() override
    {
        CMDIFixture::SetUp();
        FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory());
        m_handler = std::make_unique<PLA::CZIPFileHandler>();
        SRCI::CMsgSRCTestResponse::resetLastResponse();
        m_peerThread = std::make_unique<MSGITest::CTestThread>("Peer", 10);
        m_peerThread->run([this] { m_peer = std::make_unique<CPeer>(); });
        m_thread->run([this] {
            m_runner = new CUICSrcScriptRunner();
            m_runner->addRef();
        });
    }
    void TearDown() override
    {
        OXF::waitAllIdle();
        m_thread->run([this] { m_runner->release(); });
        m_peerThread->run([this] { m_peer.reset(); });
        OXF::waitAllIdle();
        m_peerThread.reset();
        CMDIFixture::TearDown();
        m_handler.reset();
        FSAI::IAbstractFactory::deleteInstance();
    }

    // "servicescriptsstandard.zip" in the data folder with the members.
    void archive(const std::vector<std::pair<std::string, std::string>>& members)
    {
        std::string names;
        for (const auto& [name, content] : members)
        {
            m_folder.write("src/" + name, content);
            names += " " + ziptest::shellQuote(name);
        }
        const std::string zip = m_folder.data() + "/servicescriptsstandard.zip";
        std::filesystem::remove(zip);
        ziptest::run("cd " + ziptest::shellQuote(m_folder.root + "/src") + " && zip -q -X " +
                     ziptest::shellQuote(zip) + names);
    }

    // The command on the runner's thread; then every thread idle.
    void run(int32_t subMode, int32_t command)
    {
        m_thread->run([&] { m_runner->run(SYMI::Service, subMode, command); });
        OXF::waitAllIdle();
    }

    // What the screen shows.
    std::string shown()
    {
        std::string text;
        m_thread->run([&] { text = m_runner->getTextProvider()->getText(); });
        return text;
    }

    std::vector<int32_t> responses()
    {
        OXF::waitAllIdle();
        return m_peer->responses();
    }

    void onPeer(std::function<void(CPeer&)> fn)
    {
        m_peerThread->run([&] { fn(*m_peer); });
        OXF::waitAllIdle();
    }

    WinTestFolder m_folder;
    std::unique_ptr<PLA::CZIPFileHandler> m_handler;
    std::unique_ptr<MSGITest::CTestThread> m_peerThread;
    std::unique_ptr<CPeer> m_peer;
    CUICSrcScriptRunner* m_runner = nullptr;
};

using Responses = std::vector<int32_t>;

TEST_F(UICSrcScriptRunnerTest, ScriptNamesFollowTheSubModeNames)
{
    for (int32_t subMode : {0, 1, 2})
        EXPECT_EQ(CUICSrcScriptRunner::getScriptName(subMode), "") << subMode;
    EXPECT_EQ(CUICSrcScriptRunner::getScriptName(33),
              "servicescriptsstandard.zip|TestKeyboardLights.xml");
    EXPECT_EQ(CUICSrcScriptRunner::getScriptName(80),
              "servicescriptsstandard.zip|TestDurationRun.xml");

    archive({{"TestKeyboardLights.xml", kKeyboardScript}});
    run(1, 0);
    run(1, 2);
    run(33, 7);
    EXPECT_FALSE(m_runner->isRunning());
    EXPECT_EQ(shown(), "");
    EXPECT_TRUE(responses().empty());
}

TEST_F(UICSrcScriptRunnerTest, ScriptRunsToItsEndShowingItsLinesAndRunsAgain)
{
    archive({{"TestKeyboardLights.xml", kKeyboardScript}});
    std::string atStart;
    m_thread->run([&] {
        m_runner->run(SYMI::Service, 33, 0);
        atStart = m_runner->getTextProvider()->getText();
    });
    EXPECT_EQ(atStart, "Running...");
    OXF::waitAllIdle();
    EXPECT_TRUE(m_runner->isRunning());
    EXPECT_EQ(shown(), "one") << "the script's own output line";
    EXPECT_EQ(responses(), Responses{1});

    OXF::stepMs(1000);
    OXF::waitAllIdle();
    EXPECT_FALSE(m_runner->isRunning());
    EXPECT_EQ(shown(), "Successful!");
    EXPECT_EQ(responses(), (Responses{1, 3}));

    run(33, 1); // a step starts it as well
    EXPECT_TRUE(m_runner->isRunning());
    EXPECT_EQ(responses(), (Responses{1, 3, 1}));
    OXF::stepMs(1000);
    OXF::waitAllIdle();
    EXPECT_EQ(responses(), (Responses{1, 3, 1, 3}));
}

TEST_F(UICSrcScriptRunnerTest, StartStopOrConfirmationWhileRunningOnlyAsksTheScriptToEnd)
{
    archive({{"TestKeyboardLights.xml", kKeyboardScript}});
    // The script does not define "$abort": setting it ends the session as failed.
    for (const char* how : {"start", "stop", "confirmation"})
    {
        run(33, 0);
        ASSERT_TRUE(m_runner->isRunning()) << how;
        if (std::string(how) == "confirmation")
            onPeer([](CPeer& peer) { peer.confirmed.send(0); });
        else
            run(33, std::string(how) == "start" ? 0 : 2);
        EXPECT_FALSE(m_runner->isRunning()) << how;
        EXPECT_EQ(shown(), "Test failed!") << how;
        EXPECT_EQ(responses(), (Responses{1, 4})) << how << ": no second start";
        m_peerThread->run([this] { m_peer = std::make_unique<CPeer>(); });
    }
    // Stop while idle: nothing.
    run(33, 2);
    EXPECT_EQ(shown(), "Test failed!");
    EXPECT_TRUE(responses().empty());
}

// A script that defines "$abort" and never looks at it, looping without a wait: the runner's
// thread stays free for everything else, and a stop ends the script one second later, failed.
TEST_F(UICSrcScriptRunnerTest, AScriptThatDoesNotAnswerTheAbortIsEndedOneSecondAfterTheStop)
{
    const std::string endless =
        element("CCmdRepeat", "<RepeatCount>0</RepeatCount><AbortOnFailure>0</AbortOnFailure>"
                              "<CommandRepeat TYPE=\"CCmdTrace\"><Level>\"Info\"</Level><Text>"
                              "\"busy\"</Text></CommandRepeat>");
    archive({{"TestKeyboardLights.xml", script(setter("keep", "$abort") + endless, 2)}});
    for (const int32_t command : {2, 0})
    {
        run(33, 0);
        ASSERT_TRUE(m_runner->isRunning());
        OXF::stepMs(500);
        OXF::waitAllIdle();
        EXPECT_EQ(shown(), "busy") << "the loop runs, and the runner's thread answers";
        run(33, command);
        OXF::stepMs(CUICSrcScriptRunner::ABORT_GRACE_MS - 10);
        OXF::waitAllIdle();
        EXPECT_TRUE(m_runner->isRunning()) << "the script has its second to answer";
        OXF::stepMs(20);
        OXF::waitAllIdle();
        EXPECT_FALSE(m_runner->isRunning());
        EXPECT_EQ(shown(), "Test failed!");
        EXPECT_EQ(responses(), (Responses{1, 4}));
        OXF::stepMs(100);
        EXPECT_EQ(shown(), "Test failed!") << "nothing of the ended script runs on";
        m_peerThread->run([this] { m_peer = std::make_unique<CPeer>(); });
    }
}

TEST_F(UICSrcScriptRunnerTest, MissingMemberFailsToLoadAndIsTriedAgain)
{
    archive({{"TestKeyboardLights.xml", kKeyboardScript}});
    run(80, 0);
    EXPECT_FALSE(m_runner->isRunning());
    EXPECT_EQ(shown(), "Failed to Load: servicescriptsstandard.zip|TestDurationRun.xml");
    EXPECT_TRUE(responses().empty());

    // Nothing of the failed load is kept: the next start tries again.
    m_thread->run([&] { m_runner->reset(); });
    run(80, 0);
    EXPECT_EQ(shown(), "Failed to Load: servicescriptsstandard.zip|TestDurationRun.xml");
    EXPECT_FALSE(m_runner->isRunning());
    run(33, 0);
    EXPECT_TRUE(m_runner->isRunning()) << "another sub-mode's script still loads";
    EXPECT_EQ(responses(), Responses{1});
    OXF::stepMs(1000);
}

TEST_F(UICSrcScriptRunnerTest, TestResponsesFromElsewhereEndTheRunOnlyWhileRunning)
{
    archive({{"TestKeyboardLights.xml", kKeyboardScript}});
    run(33, 0);
    onPeer([](CPeer& peer) { peer.response.send(2); });
    EXPECT_TRUE(m_runner->isRunning()) << "stepping is no end";
    onPeer([](CPeer& peer) { peer.response.send(3); });
    EXPECT_FALSE(m_runner->isRunning());
    EXPECT_EQ(shown(), "Successful!");

    run(33, 0);
    onPeer([](CPeer& peer) { peer.response.send(4); });
    EXPECT_EQ(shown(), "Test failed!");

    onPeer([](CPeer& peer) { peer.response.send(3); });
    EXPECT_EQ(shown(), "Test failed!") << "idle: nothing changes";
    EXPECT_EQ(responses(), (Responses{1, 3, 1, 4}));
    // The executers that ended early are gone; the clock runs out what is left.
    OXF::stepMs(1000);
}

TEST_F(UICSrcScriptRunnerTest, StatusShowsOwnSessionLinesCutToTheDisplayAndResetKeepsTheRun)
{
    archive({{"TestKeyboardLights.xml", kKeyboardScript}});
    run(33, 0);
    const int32_t session = m_runner->getSessionId();
    onPeer([&](CPeer& peer) { peer.output.send(session + 1, std::string("other session")); });
    EXPECT_EQ(shown(), "one");

    const std::string longLine(300, 'x');
    onPeer([&](CPeer& peer) { peer.output.send(session, longLine); });
    EXPECT_EQ(m_runner->getStatusText(), longLine);
    EXPECT_EQ(shown(), longLine.substr(0, 99));

    run(33, 3); // not a command
    m_thread->run([&] { m_runner->reset(); });
    EXPECT_EQ(shown(), "");
    EXPECT_TRUE(m_runner->isRunning());
    OXF::stepMs(1000);
    OXF::waitAllIdle();
    EXPECT_EQ(shown(), "Successful!");
}

// The shipped buttonhole-calibration script: well-formed XML that, run by the executer once the
// machine has announced the sub-mode CalibrationButtonhole, sends one start command, which the
// bus bridge turns into MsgSrcCommand eStart.
class CCommandCounter : public SRCI::CMsgSRCTestCommand::CMsgSRCTestCommandReceiver
{
public:
    void receive(const SRCI::CMsgSRCTestCommand& message) override
    {
        commands.push_back(message.getCommand());
    }
    std::vector<int32_t> commands;
};

class UICSrcShippedScripts : public CMDIFixture
{
};

TEST_F(UICSrcShippedScripts, CalibrationScriptIsWellFormedAndSendsOneStartCommand)
{
    const char* source = t52test::sourceRoot();
    const std::string path = std::string(source != nullptr ? source : ".") +
                             "/data/servicescriptsstandard/CalibrateLMSSubmode.xml";
    EXPECT_EQ(std::system(("xmllint --noout " + ziptest::shellQuote(path)).c_str()), 0);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_FALSE(text.str().empty()) << path;

    SRCI::registerMessageCreators();
    MACI::registerMessageCreators();
    MACI::registerCommandCreators();
    MSGITest::CTestThread listener("Listener", 10);
    CCommandCounter* counter = nullptr;
    listener.run([&] {
        counter = new CCommandCounter();
        MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender mode;
        mode.send(SYMI::Setup, SYMI::CalibrationButtonhole);
    });
    EXPECT_EQ(run(text.str()), "=S");
    OXF::waitAllIdle();
    std::vector<int32_t> commands;
    listener.run([&] {
        commands = counter->commands;
        delete counter;
    });
    EXPECT_EQ(commands, std::vector<int32_t>{0});
    MACI::CMsgMACSystemModeChanged::resetLastSystemMode();
}

} // namespace
