// The machine controller's script commands against a mode controller played by the test: mode
// lists, single names, the retry of a refused change in virtual time, the lock around a nested
// command, the previous-mode commands and the calibrate phase's token.
#include "machine_control/MACI/CMsgMACChangeSystemMode.h"
#include "machine_control/MACI/CMsgMACChangeToPreviousSystemMode.h"
#include "machine_control/MACI/CMsgMACLockSystemMode.h"
#include "machine_control/MACI/CMsgMACRequestedSystemModeNotSet.h"
#include "machine_control/MACI/CMsgMACSystemDoCalibrate.h"
#include "machine_control/MACI/CMsgMACSystemModeChanged.h"
#include "machine_control/MACI/MACIModeNames.h"
#include "machine_control/MACI/MACIRegistration.h"
#include "machine_control/MACI/TModeMessage.h"
#include "runtime/SYMI/CStepToken.h"
#include "scripts/tests/CMDITestSupport.h"
#include "scripts/tests/CMDITraceCapture.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace MACI;
using CMDITest::CLog;

// Plays the mode controller: logs each request and answers it as told ("ok": announce the
// mode, "refuse": NotSet with it, "": nothing).
class CController
    : public CMsgMACChangeSystemMode::CMsgMACChangeSystemModeReceiver,
      public CMsgMACLockSystemMode::CMsgMACLockSystemModeReceiver,
      public CMsgMACChangeToPreviousSystemMode::CMsgMACChangeToPreviousSystemModeReceiver
{
public:
    using CMsgMACChangeSystemMode::CMsgMACChangeSystemModeReceiver::receive;
    using CMsgMACChangeToPreviousSystemMode::CMsgMACChangeToPreviousSystemModeReceiver::receive;
    using CMsgMACLockSystemMode::CMsgMACLockSystemModeReceiver::receive;

    // Locks are logged in the sender's thread, in order with the nested command.
    CController() { CMsgMACLockSystemMode::CMsgMACLockSystemModeReceiver::setSynchronous(true); }

    // The answer is sent from inside the request's handler, on the controller's thread, so the
    // request is in the log before its outcome.
    void receive(const CMsgMACChangeSystemMode& m) override
    {
        // modeText() leaves out the sub-mode Default: Setup with Default reads "Setup", with Idle
        // "Setup::Idle".
        CLog::add("change " + modeText(m.getRunMode(), m.getSubMode()));
        if (answer == "ok")
            changed.send(m.getRunMode(), m.getSubMode());
        else if (answer == "refuse")
            notSet.send(m.getRunMode(), m.getSubMode());
    }
    void receive(const CMsgMACLockSystemMode& m) override
    {
        CLog::add(m.getLock() ? "lock" : "unlock");
    }
    // One request is answered with all of previousAnswers in turn. An entry that is neither "ok"
    // nor "foreign" becomes the refusal that names LAST_RUNMODE and LAST_SUBMODE.
    void receive(const CMsgMACChangeToPreviousSystemMode&) override
    {
        CLog::add("previous");
        for (const std::string& a : previousAnswers)
        {
            if (a == "ok")
                changed.send(SYMI::Sewing, SYMI::Default);
            else if (a == "foreign")
                notSet.send(SYMI::Setup, SYMI::Default);
            else
                notSet.send(SYMI::LAST_RUNMODE, SYMI::LAST_SUBMODE);
        }
    }

    // Written by the test and read in receive() on the controller's thread, so a test sets it
    // before it starts a command or between two time steps.
    std::string answer = "ok";
    std::vector<std::string> previousAnswers;
    CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender changed;
    CMsgMACRequestedSystemModeNotSet::CMsgMACRequestedSystemModeNotSetSender notSet;
};

class MACICommandsTest : public CMDITest::CMDIFixture
{
protected:
    void SetUp() override
    {
        CMDIFixture::SetUp();
        MACI::registerMessageCreators();
        MACI::registerCommandCreators();
        // The last system mode belongs to the message class, not to an object. Without the reset,
        // a mode announced by an earlier test would decide the checks of the next one.
        CMsgMACSystemModeChanged::resetLastSystemMode();
        m_peer = std::make_unique<MSGITest::CTestThread>("MAC", 25);
        // Built inside the peer's thread and destroyed there in TearDown, so its receivers and
        // senders begin and end in the thread that uses them.
        m_peer->run([this] { controller = std::make_unique<CController>(); });
    }
    void TearDown() override
    {
        // The controller goes first, while its thread can still run the closure, and both go
        // before the base is torn down.
        m_peer->run([this] { controller.reset(); });
        m_peer.reset();
        CMDIFixture::TearDown();
    }

    // Empties the log once all is idle, which also drops the result of a script that the mode has
    // just ended. A test that wants that result sends through controller->changed itself.
    void announce(SYMI::ERunModes run, SYMI::ESYMISubModes sub)
    {
        m_peer->run([&] { controller->changed.send(run, sub); });
        OXF::waitAllIdle();
        CLog::take();
    }

    static std::string command(const std::string& type, const std::string& body)
    {
        return CMDITest::script(CMDITest::element(type, body), 1);
    }
    // With the default timeout of 0 a check decides at once by the last announced mode; a larger
    // one lets it wait.
    static std::string modes(const std::string& run, const std::string& sub, int timeout = 0)
    {
        return "<TimeoutMs>" + std::to_string(timeout) + "</TimeoutMs><RunMode>\"" + run +
               "\"</RunMode><SubMode>\"" + sub + "\"</SubMode>";
    }
    static std::string change(const std::string& run, const std::string& sub)
    {
        return command("CCmdMACChangeSystemMode",
                       "<RunMode>\"" + run + "\"</RunMode><SubMode>\"" + sub + "\"</SubMode>");
    }

    std::unique_ptr<MSGITest::CTestThread> m_peer;
    std::unique_ptr<CController> controller;
};

TEST(MACIModeNames, ListsSplitAtCommasAndDropWhatPrecedesABlank)
{
    // A blank takes what stands before it in its piece, so "Sewing ,Embroidery" starts with an
    // empty piece. In "a b c" only the first blank does so: the a goes, the second blank is merely
    // removed, and bc is left. A comma at the end opens no further piece, one at the start leaves
    // an empty first piece, and empty text gives one empty piece.
    const struct
    {
        const char* text;
        const char* pieces;
    } table[] = {
        {"Sewing", "[Sewing]"},
        {"Sewing,Embroidery", "[Sewing][Embroidery]"},
        {"Sewing, Embroidery", "[Sewing][Embroidery]"},
        {"Sewing ,Embroidery", "[][Embroidery]"},
        {"Sewing,", "[Sewing]"},
        {",Sewing", "[][Sewing]"},
        {"a b c,x", "[bc][x]"},
        {"", "[]"},
    };
    for (const auto& row : table)
    {
        std::string joined;
        // The brackets make empty pieces visible; without them ",Sewing" and "Sewing" would join
        // to the same text.
        for (const std::string& piece : splitModeList(row.text))
            joined += "[" + piece + "]";
        EXPECT_EQ(joined, row.pieces) << row.text;
    }
}

TEST_F(MACICommandsTest, CheckListsMatchTheLastSystemMode)
{
    announce(SYMI::Embroidery, SYMI::UserEmbroidery);
    // Run mode and sub-mode both have to match, each against its own list; an empty text or "*"
    // matches whatever is set. An unknown name is traced and passed over, so
    // "Bogus,UserEmbroidery" still matches by its second name. An empty text as a whole is silent,
    // but an empty piece inside a list is traced as invalid.
    const struct
    {
        const char* run;
        const char* sub;
        const char* check;    // CCmdMACCheckSystemMode
        const char* checkNot; // CCmdMACCheckNotSystemMode
        const char* traces;
    } table[] = {
        {"Sewing,Embroidery", "UserEmbroidery", "=S", "=F", ""},
        {"Sewing, Embroidery", "*", "=S", "=F", ""},
        {"Sewing ,Embroidery", "", "=S", "=F",
         "2 CCmdMACCheckSystemMode: RunMode:  is not a valid RunMode!"},
        {"*", "", "=S", "=F", ""},
        {"", "", "=S", "=F", ""},
        {"Sewing", "", "=F", "=S", ""},
        {"Embroidery", "Default,Idle", "=F", "=S", ""},
        {"embroidery", "", "=F", "=S",
         "2 CCmdMACCheckSystemMode: RunMode: embroidery is not a valid RunMode!"},
        {"Embroidery", "Bogus,UserEmbroidery", "=S", "=F",
         "2 CCmdMACCheckSystemMode: SubMode: Bogus is not a valid SubMode!"},
    };
    for (const auto& row : table)
    {
        SCOPED_TRACE(std::string(row.run) + " / " + row.sub);
        CMDITest::CTraceCapture traces;
        EXPECT_EQ(run(command("CCmdMACCheckSystemMode", modes(row.run, row.sub))), row.check);
        // Taken before the opposite command runs, so the traces compared are those of the first
        // check alone.
        EXPECT_EQ(traces.take("CCmdMACCheckSystemMode"), row.traces);
        EXPECT_EQ(run(command("CCmdMACCheckNotSystemMode", modes(row.run, row.sub))), row.checkNot);
    }
}

TEST_F(MACICommandsTest, ChecksWaitForAnAnnouncedModeOrTheirTimeout)
{
    // Neither Setup nor any other mode has been announced yet, so the script stays pending for up
    // to 500 ms of virtual time.
    ASSERT_NE(start(command("CCmdMACCheckSystemMode", modes("Setup", "", 500))), nullptr);
    OXF::stepMs(100);
    announce(SYMI::Service, SYMI::Idle);
    EXPECT_EQ(CLog::take(), "");
    // Sent directly, because announce() would throw away the "=S" that this mode brings about.
    m_peer->run([&] { controller->changed.send(SYMI::Setup, SYMI::Idle); });
    OXF::waitAllIdle();
    EXPECT_EQ(CLog::take(), "=S");

    // Setup is now the current mode and no other is announced, so only the timeout can end this
    // check: it is still open at 490 ms and has failed by 510 ms.
    ASSERT_NE(start(command("CCmdMACCheckNotSystemMode", modes("Setup", "", 500))), nullptr);
    OXF::stepMs(490);
    EXPECT_EQ(CLog::take(), "");
    OXF::stepMs(20);
    EXPECT_EQ(CLog::take(), "=F");
}

TEST_F(MACICommandsTest, LastRunModeNamesNoModeButIsNoTargetOfAChange)
{
    CMDITest::CTraceCapture traces;
    // No mode has been announced since the reset in SetUp, and the check accepts the two LAST_
    // names in that state.
    EXPECT_EQ(run(command("CCmdMACCheckSystemMode", modes("LAST_RUNMODE", "LAST_SUBMODE"))), "=S");
    // The log holds "=F" and no "change" entry: the name is turned down before a request goes out.
    EXPECT_EQ(run(change("LAST_RUNMODE", "")), "=F");
    EXPECT_EQ(traces.take("CCmdMACChangeSystemMode"),
              "2 CCmdMACChangeSystemMode: RunMode: LAST_RUNMODE is not valid RunMode!");
    EXPECT_EQ(run(change("Sewing", "LAST_SUBMODE")), "=F");
    EXPECT_EQ(traces.take("CCmdMACChangeSystemMode"),
              "2 CCmdMACChangeSystemMode: SubMode: LAST_SUBMODE is not valid SubMode!");
}

TEST_F(MACICommandsTest, AChangeIsRequestedOnlyWhenTheModeDiffers)
{
    EXPECT_EQ(run(change("Setup", "InfoVersions")), "change Setup::InfoVersions =S");
    announce(SYMI::Setup, SYMI::InfoVersions);
    // The wanted mode is already set, so the command succeeds without asking the controller.
    EXPECT_EQ(run(change("Setup", "InfoVersions")), "=S");
    // Only the sub-mode: the run mode stays.
    EXPECT_EQ(run(change("", "Idle")), "change Setup::Idle =S");
    // "*" keeps the current run mode just as the empty name does. The request is for Setup with
    // Default, of which the log shows only "Setup".
    EXPECT_EQ(run(change("*", "Default")), "change Setup =S");
}

TEST_F(MACICommandsTest, ARefusedChangeIsSentTenTimesAndFailsTwoSecondsAfterTheFirstRefusal)
{
    announce(SYMI::Sewing, SYMI::Default);
    controller->answer = "refuse";
    ASSERT_NE(start(change("Embroidery", "")), nullptr);
    OXF::waitAllIdle();
    // The first request goes out at once and is refused in the same virtual instant, so the two
    // seconds run from here.
    EXPECT_EQ(CLog::take(), "change Embroidery");
    // A refusal of another mode is not this command's.
    m_peer->run([&] { controller->notSet.send(SYMI::Setup, SYMI::Default); });
    OXF::stepMs(1990);
    std::string log = CLog::take();
    // Starts at 1 for the request that was taken from the log above; the loop adds the repeats.
    int sends = 1;
    // The ++at steps past the start of the last match, otherwise find() would return the same
    // place for ever.
    for (size_t at = 0; (at = log.find("change Embroidery", at)) != std::string::npos; ++at)
        ++sends;
    EXPECT_EQ(sends, 10);
    EXPECT_EQ(log.find("=F"), std::string::npos);
    // 1990 ms and 20 ms make 2010 ms, just past the limit of two seconds.
    OXF::stepMs(20);
    EXPECT_EQ(CLog::take(), "=F");

    // Accepted on the third request.
    controller->answer = "refuse";
    ASSERT_NE(start(change("Embroidery", "")), nullptr);
    // Two requests have been refused by now. The third one falls into the following 200 ms and
    // meets the new answer.
    OXF::stepMs(250);
    controller->answer = "ok";
    OXF::stepMs(200);
    EXPECT_EQ(CLog::take(), "change Embroidery change Embroidery change Embroidery =S");
}

TEST_F(MACICommandsTest, TheLockIsReleasedAfterTheNestedCommandWhateverItsOutcome)
{
    // The nested step logs "inner" and ends with the given outcome, which the lock command passes
    // on as its own.
    const auto locked = [](const std::string& outcome) {
        return command("CCmdMACLockSystemMode",
                       "<NestedCommands TYPE=\"CCmdTestStep\"><Name>\"inner\"</Name><Outcomes>\"" +
                           outcome + "\"</Outcomes></NestedCommands>");
    };
    // The order is reliable only because the controller receives locks synchronously; queued to
    // its own thread, "lock" could land after "inner".
    EXPECT_EQ(run(locked("S")), "lock inner unlock =S");
    EXPECT_EQ(run(locked("F")), "lock inner unlock =F");
}

TEST_F(MACICommandsTest, PreviousModeFailsOnlyOnTheRefusalOfThePreviousMode)
{
    // The refusal of Setup belongs to some other request and is skipped, so the command is still
    // waiting when the announcement follows.
    controller->previousAnswers = {"foreign", "ok"};
    EXPECT_EQ(run(command("CCmdMACChangeToPreviousSystemMode", "")), "previous =S");
    // "none" takes the last branch of the controller's answer: the refusal with the LAST_ names is
    // the one this command takes for its own.
    controller->previousAnswers = {"foreign", "none"};
    EXPECT_EQ(run(command("CCmdMACChangeToPreviousSystemMode", "")), "previous =F");
}

TEST_F(MACICommandsTest, ASubSystemIsNotRegisteredWithoutASystemManager)
{
    // The fixture sets up no system manager to ask, and the command then fails instead of waiting.
    EXPECT_EQ(run(command("CCmdMACCheckSubSystemRegistered", "<Name>\"CCV\"</Name>")), "=F");
}

// The token keeps a plain pointer to the watcher, so a watcher has to outlive its token. The flags
// are atomic because the callbacks can come from another thread than the one that reads them.
class CTokenWatcher : public SYMI::IManagerCB
{
public:
    void onDone() override { done = true; }
    void onFatalError() override { failed = true; }
    std::atomic<bool> done{false};
    std::atomic<bool> failed{false};
};

TEST_F(MACICommandsTest, TheCalibratePhaseStaysOpenUntilTheWaitingScriptEnds)
{
    const std::string waitPost =
        CMDITest::element("CCmdMACWaitSystemDoCalibrate", "<PostCalibrate>1</PostCalibrate>");
    // Both sends share one token, and the closure gives up its own reference when it ends. From
    // then on the step stays open only as long as a receiver holds the token.
    const auto sendBoth = [&](CTokenWatcher& watcher) {
        m_peer->run([&] {
            CMsgMACSystemDoCalibrate::CMsgMACSystemDoCalibrateSender sender;
            SYMI::CStepTokenPtr token(new SYMI::CStepToken(&watcher));
            sender.send(token, false); // the other phase: not awaited
            sender.send(token, true);
        });
        OXF::waitAllIdle();
    };

    CTokenWatcher ended;
    ASSERT_NE(start(CMDITest::script(waitPost + CMDITest::wait(100), 2)), nullptr);
    // The script has to be waiting before the phase is sent, otherwise nobody would take the
    // token.
    OXF::waitAllIdle();
    sendBoth(ended);
    EXPECT_FALSE(ended.done);
    // The 100 ms wait starts when the token arrives, so 110 ms carry the script past its end and
    // the token is released.
    OXF::stepMs(110);
    EXPECT_EQ(CLog::take(), "=S");
    EXPECT_TRUE(ended.done);
    EXPECT_FALSE(ended.failed);

    CTokenWatcher failed;
    // The step after the wait fails, and the script's failure reaches the token as onFatalError()
    // in place of onDone().
    ASSERT_NE(start(CMDITest::script(waitPost + CMDITest::step("next", "F"), 2)), nullptr);
    OXF::waitAllIdle();
    sendBoth(failed);
    EXPECT_EQ(CLog::take(), "next =F");
    EXPECT_TRUE(failed.failed);
    EXPECT_FALSE(failed.done);
}

} // namespace
