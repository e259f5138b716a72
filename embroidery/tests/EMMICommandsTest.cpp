// The embroidery module's script commands and the controller's hoop command, run by the script
// engine in virtual time against a fake module: receivers of the requests on a module thread
// that record them, and the test answering through the module's senders, with the request's
// serial number, another one, or none.
#include "scripts/tests/CMDITestSupport.h"
#include "scripts/tests/CMDITraceCapture.h"

#include "embroidery/EMCI/EMCIRegistration.h"
#include "embroidery/EMMI/CMsgEMMEbyHoopStatus.h"
#include "embroidery/EMMI/CMsgEMMEbyModuleCmdDone.h"
#include "embroidery/EMMI/CMsgEMMEbyModuleMoved.h"
#include "embroidery/EMMI/CMsgEMMEbyModuleState.h"
#include "embroidery/EMMI/CMsgEMMExecuteEbyModuleCmd.h"
#include "embroidery/EMMI/CMsgEMMGetEbyModuleState.h"
#include "embroidery/EMMI/CMsgEMMMoveEbyModule.h"
#include "embroidery/EMMI/CMsgEMMMoveHoopToDefinedPosition.h"
#include "embroidery/EMMI/EMMIRegistration.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace
{

using namespace CMDITest;
using namespace EMMI;

// The requests the module took, as text, and the serial number of the last one.
class CFakeModule
    : public CMsgEMMGetEbyModuleState::CMsgEMMGetEbyModuleStateReceiver,
      public CMsgEMMMoveEbyModule::CMsgEMMMoveEbyModuleReceiver,
      public CMsgEMMExecuteEbyModuleCmd::CMsgEMMExecuteEbyModuleCmdReceiver,
      public CMsgEMMMoveHoopToDefinedPosition::CMsgEMMMoveHoopToDefinedPositionReceiver
{
public:
    using CMsgEMMExecuteEbyModuleCmd::CMsgEMMExecuteEbyModuleCmdReceiver::receive;
    using CMsgEMMGetEbyModuleState::CMsgEMMGetEbyModuleStateReceiver::receive;
    using CMsgEMMMoveEbyModule::CMsgEMMMoveEbyModuleReceiver::receive;
    using CMsgEMMMoveHoopToDefinedPosition::CMsgEMMMoveHoopToDefinedPositionReceiver::receive;

    void receive(const CMsgEMMGetEbyModuleState& m) override { take("state?", m); }
    void receive(const CMsgEMMMoveEbyModule& m) override
    {
        // The order of the fields here is the order in the expected texts of the move tests:
        // valid, x, y, index, triggered, stop, relative, hoop coordinates. Flags show as 0 or 1.
        take("move " + std::to_string(m.getDataIsValid()) + " " + std::to_string(m.getXData()) +
                 " " + std::to_string(m.getYData()) + " " + std::to_string(m.getIndex()) + " " +
                 std::to_string(m.getMoveIsTriggered()) + " " +
                 std::to_string(m.getStitchIsStop()) + " " + std::to_string(m.getMoveIsRelative()) +
                 " " + std::to_string(m.getMoveIsInHoopCoords()),
             m);
    }
    void receive(const CMsgEMMExecuteEbyModuleCmd& m) override
    {
        take("cmd " + m.getCommand() + "|" + m.getData(), m);
    }
    void receive(const CMsgEMMMoveHoopToDefinedPosition& m) override
    {
        take("position " + std::to_string(m.getPositionId()), m);
    }

    // Joins the requests taken since the last call with "; " and forgets them, so a test in a loop
    // sees just the requests of its own pass. The serial number stays, and answers can still name
    // the request afterwards.
    std::string requests()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::string joined;
        for (const std::string& r : m_requests)
            joined += (joined.empty() ? "" : "; ") + r;
        m_requests.clear();
        return joined;
    }
    int32_t lastSerial()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_serial;
    }

private:
    // Runs on the module thread while the test reads from its own, hence the lock. Text and serial
    // number change under one lock, so both belong to the same request once the module is idle.
    void take(const std::string& text, const MSGI::IMessage& m)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back(text);
        m_serial = static_cast<int32_t>(m.getSerialNumber());
    }

    std::mutex m_mutex;
    std::vector<std::string> m_requests;
    int32_t m_serial = 0;
};

// The module's reports.
struct CModuleSenders
{
    CMsgEMMEbyModuleState::CMsgEMMEbyModuleStateSender state;
    CMsgEMMEbyModuleMoved::CMsgEMMEbyModuleMovedSender moved;
    CMsgEMMEbyHoopStatus::CMsgEMMEbyHoopStatusSender hoop;
    CMsgEMMEbyModuleCmdDone::CMsgEMMEbyModuleCmdDoneSender done;
};

// How an answer names its request.
enum class EId
{
    // Request repeats the serial number of the last request, Other gives a number that does not
    // match it, and None gives 0, which the commands treat as an answer without a number.
    Request,
    Other,
    None
};

// Sets up the script engine with a module thread beside it. The senders exist in every test, but
// the receivers come with attachModule, so a test that leaves that call out runs without a module.
class EMMICommands : public CMDIFixture
{
protected:
    void SetUp() override
    {
        CMDIFixture::SetUp();
        // The scripts name commands and messages as text, so the creators of both modules have to
        // be registered before the first script starts.
        EMMI::registerMessageCreators();
        EMMI::registerCommandCreators();
        EMCI::registerMessageCreators();
        EMCI::registerCommandCreators();
        m_moduleThread = std::make_unique<MSGITest::CTestThread>("Module", 5);
        m_moduleThread->run([this] { m_senders = std::make_unique<CModuleSenders>(); });
    }

    // Waits until nothing is in flight, then destroys receivers and senders on the thread that
    // made them. The thread itself can go only after that, and the base fixture last.
    void TearDown() override
    {
        OXF::waitAllIdle();
        m_moduleThread->run([this] {
            m_module.reset();
            m_senders.reset();
        });
        m_moduleThread.reset();
        CMDIFixture::TearDown();
    }

    void attachModule()
    {
        m_moduleThread->run([this] { m_module = std::make_unique<CFakeModule>(); });
    }

    // Runs one command as a script; the outcome shows in the log once it ends.
    void startCommand(const std::string& command)
    {
        // ASSERT_NE leaves the function with a plain return, which is why this helper must return
        // void.
        ASSERT_NE(start(script(command, 1)), nullptr);
        OXF::waitAllIdle();
    }

    // Reads the serial number from the fake module, so Request and Other need attachModule and a
    // request already taken. The tests call it inside the function given to answer, after
    // startCommand has let the request arrive.
    int32_t msgId(EId id) const
    {
        switch (id)
        {
        case EId::Request:
            return m_module->lastSerial();
        case EId::Other:
            return m_module->lastSerial() + 1000;
        default:
            return 0;
        }
    }

    // Sends a report from the module and lets it arrive.
    template <class F> void answer(F send)
    {
        m_moduleThread->run([&] { send(*m_senders); });
        // Lets the command react to the report, so that the log can be checked as soon as answer
        // returns.
        OXF::waitAllIdle();
    }

    std::unique_ptr<MSGITest::CTestThread> m_moduleThread;
    std::unique_ptr<CModuleSenders> m_senders;
    std::unique_ptr<CFakeModule> m_module;
};

const std::string checkCalibrated = element("CCmdEMMCheckModuleCalibratedState", "");

std::string moveTo(int32_t x, int32_t y, bool hoop)
{
    return element("CCmdEMMMoveEbyModule", "<PositionX>" + std::to_string(x) +
                                               "</PositionX><PositionY>" + std::to_string(y) +
                                               "</PositionY><MoveIsInHoopCoordinates>" +
                                               (hoop ? "1" : "0") + "</MoveIsInHoopCoordinates>");
}

std::string moveBy(int32_t x, int32_t y)
{
    return element("CCmdEMMMoveEbyModuleRelative", "<RelativeMoveX>" + std::to_string(x) +
                                                       "</RelativeMoveX><RelativeMoveY>" +
                                                       std::to_string(y) + "</RelativeMoveY>");
}

// Command and data stand in quotation marks inside the script; the module receives them without
// the marks, as the expected "cmd MOVE|x=1" shows.
std::string moduleCommand(const std::string& command, const std::string& data)
{
    return element("CCmdEMMExecuteModuleCmd",
                   "<Command>\"" + command + "\"</Command><Data>\"" + data + "\"</Data>");
}

// cmdId counts one higher than the position the module is sent: 2 asks for position 1.
std::string hoopTo(int32_t cmdId, int32_t timeOut)
{
    return element("CCmdEMCMoveHoopToPosition", "<CmdId>" + std::to_string(cmdId) +
                                                    "</CmdId><TimeOut>" + std::to_string(timeOut) +
                                                    "</TimeOut>");
}

TEST_F(EMMICommands, CalibrationCheckSucceedsOnlyWithBothCalibrationBits)
{
    attachModule();
    // 0x0600 is 0x0200 and 0x0400 together; either bit alone must fail.
    for (const auto& [state, outcome] :
         {std::pair<uint16_t, const char*>{0x0600, "=S"}, {0x0200, "=F"}, {0x0400, "=F"}})
    {
        startCommand(checkCalibrated);
        EXPECT_EQ(m_module->requests(), "state?");
        // The first argument is false even in the pass that succeeds, so the check goes by the
        // state bits alone. For a module command the same argument decides the outcome.
        answer([&](CModuleSenders& s) { s.state.send(false, state, 0, msgId(EId::Request)); });
        EXPECT_EQ(CLog::take(), outcome) << state;
    }
}

TEST_F(EMMICommands, CalibrationCheckFailsAfterSixHundredMillisecondsWithoutAnswer)
{
    attachModule();
    startCommand(checkCalibrated);
    // 590 ms must still be silent and 610 ms must have failed, which pins the time-out between the
    // two.
    OXF::stepMs(590);
    EXPECT_EQ(CLog::take(), "");
    OXF::stepMs(20);
    EXPECT_EQ(CLog::take(), "=F");
    // A late answer changes nothing.
    answer(
        [&](CModuleSenders& s) { s.state.send(true, uint16_t{0x0600}, 0, msgId(EId::Request)); });
    EXPECT_EQ(CLog::take(), "");
}

TEST_F(EMMICommands, MoveSendsExactlyTheListedRequestAndEndsOnTheReport)
{
    attachModule();
    for (const auto& [done, outcome] : {std::pair<bool, const char*>{true, "=S"}, {false, "=F"}})
    {
        startCommand(moveTo(100, -50, true));
        // Read in the order of the fake module's text: valid 1, x 100, y -50, index -1, not
        // triggered, no stop, not relative, in hoop coordinates.
        EXPECT_EQ(m_module->requests(), "move 1 100 -50 -1 0 0 0 1");
        // Sending the request is not enough to end the command; it stays open until the report
        // comes.
        EXPECT_EQ(CLog::take(), "");
        answer([&](CModuleSenders& s) {
            s.moved.send(done, 100, -50, -1, false, 0, msgId(EId::Request));
        });
        EXPECT_EQ(CLog::take(), outcome);
    }
}

TEST_F(EMMICommands, RelativeMoveIsInHoopCoordinatesAndFailsWhenTheModuleDidNotMove)
{
    attachModule();
    for (const auto& [done, outcome] : {std::pair<bool, const char*>{true, "=S"}, {false, "=F"}})
    {
        startCommand(moveBy(-30, 40));
        // The last two flags are relative and hoop coordinates. The script sets neither of them;
        // the relative command turns both on itself.
        EXPECT_EQ(m_module->requests(), "move 1 -30 40 -1 0 0 1 1");
        answer([&](CModuleSenders& s) {
            // The reported position 0, 0 differs from the requested move, yet the outcome follows
            // the first argument alone.
            s.moved.send(done, 0, 0, -1, false, 0, msgId(EId::Request));
        });
        EXPECT_EQ(CLog::take(), outcome);
    }
}

TEST_F(EMMICommands, AnswersToAnotherRequestAreIgnoredAndUnnumberedOnesTaken)
{
    attachModule();
    startCommand(moveTo(1, 2, false));
    // The report says the move succeeded, so an empty log can only mean that its foreign number
    // was refused.
    answer([&](CModuleSenders& s) { s.moved.send(true, 0, 0, -1, false, 0, msgId(EId::Other)); });
    EXPECT_EQ(CLog::take(), "");
    answer([&](CModuleSenders& s) { s.moved.send(true, 0, 0, -1, false, 0, msgId(EId::None)); });
    EXPECT_EQ(CLog::take(), "=S");

    startCommand(moduleCommand("HOME", ""));
    // Called just to empty the list; the serial number needed for the answers below is kept.
    m_module->requests();
    // A failure this time: if the foreign answer were taken, the log would show "=F" before the
    // real answer arrives.
    answer([&](CModuleSenders& s) { s.done.send(false, "stale", 0, msgId(EId::Other)); });
    EXPECT_EQ(CLog::take(), "");
    answer([&](CModuleSenders& s) { s.done.send(true, "ok", 0, msgId(EId::Request)); });
    EXPECT_EQ(CLog::take(), "=S");
}

TEST_F(EMMICommands, ModuleCommandEndsOnTheFirstAnswerThatSaysHowItWent)
{
    attachModule();
    startCommand(moduleCommand("MOVE", "x=1"));
    EXPECT_EQ(m_module->requests(), "cmd MOVE|x=1");
    // The second argument is what counts in a hoop report: 1 means still moving and keeps the
    // command waiting, 0 ends it with success, and 2, used in the last case below, ends it with
    // failure.
    answer([&](CModuleSenders& s) { s.hoop.send(2, 1, 0, 0, true, true, 0, msgId(EId::Request)); });
    EXPECT_EQ(CLog::take(), "") << "a hoop still moving is no answer";
    answer([&](CModuleSenders& s) { s.hoop.send(2, 0, 0, 0, true, true, 0, msgId(EId::Request)); });
    EXPECT_EQ(CLog::take(), "=S");

    const struct
    {
        // Chooses the report that answers: 0 the command-done report, 1 the module state, 2 the
        // hoop status. For 2 the value is not sent and serves just the failure text.
        int kind;
        bool value;
        const char* outcome;
    } cases[] = {
        {0, true, "=S"}, {0, false, "=F"}, {1, true, "=S"}, {1, false, "=F"}, {2, false, "=F"}};
    for (const auto& c : cases)
    {
        startCommand(moduleCommand("X", "y"));
        answer([&](CModuleSenders& s) {
            const int32_t id = msgId(EId::Request);
            if (c.kind == 0)
                s.done.send(c.value, "", 0, id);
            else if (c.kind == 1)
                s.state.send(c.value, uint16_t{0}, 0, id);
            else
                s.hoop.send(2, 2, 0, 0, true, true, 0, id);
        });
        EXPECT_EQ(CLog::take(), c.outcome) << c.kind << " " << c.value;
    }
    // Every ended command left its receivers.
    EXPECT_EQ(CMsgEMMEbyModuleCmdDone::getReceiverCount(), 0);
    EXPECT_EQ(CMsgEMMEbyHoopStatus::getReceiverCount(), 0);
}

TEST_F(EMMICommands, HoopPositionCommandSendsTheIdBelowAndWaitsItsTimeOut)
{
    attachModule();
    startCommand(hoopTo(2, 500));
    EXPECT_EQ(m_module->requests(), "position 1");
    // Well inside the 500 ms, so the answer still counts.
    OXF::stepMs(200);
    answer([&](CModuleSenders& s) { s.moved.send(true, 0, 0, -1, false, 0, msgId(EId::Request)); });
    EXPECT_EQ(CLog::take(), "=S");

    startCommand(hoopTo(2, 500));
    // The first command's own limit would run out about 300 ms into this wait. The log staying
    // empty up to 490 ms shows that a command already answered no longer times out.
    OXF::stepMs(490);
    EXPECT_EQ(CLog::take(), "");
    OXF::stepMs(20);
    EXPECT_EQ(CLog::take(), "=F");
    // The time-out has already ended the command, so even an answer with the right number must
    // leave the log and the receivers alone.
    answer([&](CModuleSenders& s) { s.moved.send(true, 0, 0, -1, false, 0, msgId(EId::Request)); });
    EXPECT_EQ(CLog::take(), "");
    EXPECT_EQ(CMsgEMMEbyModuleMoved::getReceiverCount(), 0);
}

// No Part gives the module an answer time for moves and module commands: they wait 10 s. An
// answer to another request does not end the wait; none to this one within 10 s fails the
// command, leaves no receiver behind, and a late answer changes nothing.
TEST_F(EMMICommands, MovesAndModuleCommandsFailWhenTheirAnswerDoesNotComeWithinTenSeconds)
{
    attachModule();
    // The three commands wait for different reports, the moves for the moved report and the module
    // command for the done report. Each pass therefore sends both kinds instead of choosing one.
    for (const std::string& command : {moveTo(1, 2, false), moveBy(3, 4), moduleCommand("A", "")})
    {
        startCommand(command);
        m_module->requests();
        answer([&](CModuleSenders& s) {
            s.moved.send(true, 0, 0, -1, false, 0, msgId(EId::Other));
            s.done.send(true, "", 0, msgId(EId::Other));
        });
        // Together with the next step this brackets the 10 s limit between 9990 and 10010 ms. The
        // foreign answers came before it, so they must not have restarted the wait either.
        OXF::stepMs(9990);
        EXPECT_EQ(CLog::take(), "") << command;
        OXF::stepMs(20);
        EXPECT_EQ(CLog::take(), "=F") << command;
        EXPECT_EQ(CMsgEMMEbyModuleMoved::getReceiverCount(), 0);
        EXPECT_EQ(CMsgEMMEbyModuleCmdDone::getReceiverCount(), 0);
        answer([&](CModuleSenders& s) {
            s.moved.send(true, 0, 0, -1, false, 0, msgId(EId::Request));
            s.done.send(true, "", 0, msgId(EId::Request));
        });
        EXPECT_EQ(CLog::take(), "") << command;
    }
    // An answer within the time cancels the time-out: the script goes on undisturbed.
    startCommand(moveTo(5, 6, true));
    answer([&](CModuleSenders& s) { s.moved.send(true, 0, 0, -1, false, 0, msgId(EId::Request)); });
    EXPECT_EQ(CLog::take(), "=S");
    // Twice the 10 s limit, so a time-out left running would have shown up in the log by now.
    OXF::stepMs(20000);
    EXPECT_EQ(CLog::take(), "");
}

TEST_F(EMMICommands, InvalidHoopPositionOrTimeOutFailsWithoutSending)
{
    attachModule();
    // Each pair has one bad value: ids 0 and 4 come with a usable time-out, and time-outs 0 and -1
    // come with id 2, which works in the test above. No time is stepped, so the refusal must be
    // immediate.
    for (const auto& [cmdId, timeOut] : {std::pair{0, 500}, {4, 500}, {2, 0}, {2, -1}})
    {
        startCommand(hoopTo(cmdId, timeOut));
        EXPECT_EQ(CLog::take(), "=F") << cmdId << " " << timeOut;
        EXPECT_EQ(m_module->requests(), "");
        EXPECT_EQ(CMsgEMMEbyModuleMoved::getReceiverCount(), 0);
    }
}

// attachModule is left out on purpose, so no request finds a receiver. Time is not stepped either:
// the moves must fail at once and not after their 10 s.
TEST_F(EMMICommands, WithoutModuleTheMovesFailAtOnceAndTheHoopCommandSucceedsSaying)
{
    CTraceCapture capture;
    for (const std::string& command : {moveTo(1, 1, true), moveBy(1, 1), moduleCommand("A", "")})
    {
        startCommand(command);
        EXPECT_EQ(CLog::take(), "=F");
    }
    EXPECT_EQ(CMsgEMMEbyModuleMoved::getReceiverCount(), 0);
    // Drops what the moves traced, so that the search below sees the hoop command's own text.
    capture.take("");

    // Position 7 is no accident of the test data: with a module attached an id as low as 4 already
    // fails, so success here shows that the missing module is noticed before the id is judged.
    startCommand(hoopTo(7, 500));
    EXPECT_EQ(CLog::take(), "=S");
    EXPECT_NE(capture.take("CCmdEMCMoveHoopToPosition").find("No embroidery module"),
              std::string::npos);

    // Sends the message by its type name through the general message command. Here a missing
    // receiver is a failure, and the trace must name the message that nobody took.
    startCommand(element("CCmdMsg", "<Message TYPE=\"CMsgEMMGetEbyModuleState\"></Message>"));
    EXPECT_EQ(CLog::take(), "=F");
    const std::string traced = capture.take("CCmdMsg");
    EXPECT_NE(traced.find("No Receiver for: CMsgEMMGetEbyModuleState"), std::string::npos)
        << traced;
}

} // namespace
