// The main shaft's script commands, run by the script engine in virtual time against a fake
// shaft: receivers of the drive's requests on a shaft thread that record them, and the test
// answering through the drive's senders (results, drive states, lock answers, window edges,
// the start handshake) and publishing parameters as their owner would.
#include "scripts/tests/CMDITestSupport.h"
#include "scripts/tests/CMDITraceCapture.h"

#include "main_shaft/UMSI/CCmdUMSPositionWindowReached.h"
#include "main_shaft/UMSI/CCmdUMSStartMoveToWindow.h"
#include "main_shaft/UMSI/CMsgUMSDisableStart.h"
#include "main_shaft/UMSI/CMsgUMSDisableStartResult.h"
#include "main_shaft/UMSI/CMsgUMSDriveState.h"
#include "main_shaft/UMSI/CMsgUMSImmediatelyBeforeStart.h"
#include "main_shaft/UMSI/CMsgUMSImmediatelyBeforeStartOk.h"
#include "main_shaft/UMSI/CMsgUMSMoveToWindow.h"
#include "main_shaft/UMSI/CMsgUMSPositionSetMaxSpeed.h"
#include "main_shaft/UMSI/CMsgUMSPositionWindowReached.h"
#include "main_shaft/UMSI/CMsgUMSResult.h"
#include "main_shaft/UMSI/UMSIRegistration.h"
#include "main_shaft/tests/UMSTestSupport.h"
#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace
{

using namespace CMDITest;
using namespace UMSI;

// What the drive and the parameter owner were asked, as text, and the serial numbers to answer.
class CFakeShaft : public CMsgUMSMoveToWindow::CMsgUMSMoveToWindowReceiver,
                   public CMsgUMSDisableStart::CMsgUMSDisableStartReceiver,
                   public CMsgUMSPositionSetMaxSpeed::CMsgUMSPositionSetMaxSpeedReceiver,
                   public CMsgUMSImmediatelyBeforeStartOk::CMsgUMSImmediatelyBeforeStartOkReceiver,
                   public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver
{
public:
    // Only the three parameters that the calibration commands change are subscribed. The divisor,
    // the measured speed and the slider position are values the tests publish themselves.
    CFakeShaft()
    {
        for (int id : {PARI::SRC_CALIBRATION_SPEED_FACTOR, PARI::SRC_CALIBRATION_SPEED_OFFSET,
                       PARI::SRC_CALIBRATION_SPEED_55RPM_VALUE})
            subscribe(id, true);
    }

    using CMsgUMSDisableStart::CMsgUMSDisableStartReceiver::receive;
    using CMsgUMSImmediatelyBeforeStartOk::CMsgUMSImmediatelyBeforeStartOkReceiver::receive;
    using CMsgUMSMoveToWindow::CMsgUMSMoveToWindowReceiver::receive;
    using CMsgUMSPositionSetMaxSpeed::CMsgUMSPositionSetMaxSpeedReceiver::receive;
    using PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::receive;

    // The numbers follow in the order soft stop, direction, rotations, speed, so a move built by
    // move() with speed 300 reads "move 'W_Top' 1 -1 2 300". The serial number is kept because a
    // result counts only when it carries it.
    void receive(const CMsgUMSMoveToWindow& m) override
    {
        take("move '" + m.getWindowName() + "' " + std::to_string(m.getSoftStop()) + " " +
             std::to_string(m.getDirection()) + " " + std::to_string(m.getRotations()) + " " +
             std::to_string(m.getSpeed()));
        m_moveSerial = m.getSerialNumber();
    }
    // Hears every lock and release, also those the tests send through otherLock, so these show up
    // in requests() as well.
    void receive(const CMsgUMSDisableStart& m) override
    {
        take(m.getSet() ? "lock" : "unlock");
        m_lockSerial = m.getSerialNumber();
    }
    void receive(const CMsgUMSPositionSetMaxSpeed& m) override
    {
        take("max " + m.getWindowName() + " " + std::to_string(m.getSpeedRpm()) + " " +
             std::to_string(m.getUseBrake()));
    }
    void receive(const CMsgUMSImmediatelyBeforeStartOk&) override { take("start ok"); }
    // The value is taken from the DEFAULT layer and written with the parameter's numeric id, as in
    // "param 290=1197".
    void receive(const PARI::CMsgPARChangeParameter& m) override
    {
        const PARI::CParameterPtr& p = m.getParameter();
        take("param " + std::to_string(p->getId()) + "=" +
             std::to_string(p->getValue(PARI::DEFAULT, false)->getLong()));
    }

    // Hands out the requests since the last call, joined by "; " in order of arrival, and forgets
    // them. An empty result therefore proves that nothing was asked in between, and a test that
    // skips a call finds the older requests in its next one.
    std::string requests()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::string joined;
        for (const std::string& r : m_requests)
            joined += (joined.empty() ? "" : "; ") + r;
        m_requests.clear();
        return joined;
    }
    // The serial numbers are not covered by the mutex. They are written on the shaft thread, so
    // read them there, inside answer(), or after the threads have gone idle.
    int32_t moveSerial() const { return static_cast<int32_t>(m_moveSerial); }
    int32_t lockSerial() const { return static_cast<int32_t>(m_lockSerial); }

private:
    // Requests are recorded on the shaft thread and collected on the test's thread, hence the lock
    // here and in requests().
    void take(const std::string& text)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back(text);
    }

    std::mutex m_mutex;
    std::vector<std::string> m_requests;
    uint32_t m_moveSerial = 0;
    uint32_t m_lockSerial = 0;
};

// The drive's reports.
struct CShaftSenders
{
    CMsgUMSResult::CMsgUMSResultSender result;
    CMsgUMSDriveState::CMsgUMSDriveStateSender state;
    CMsgUMSDisableStartResult::CMsgUMSDisableStartResultSender lockAnswer;
    // Plays another party that locks the start. It is a different holder from the script's
    // session, so its lock and release do not stand for those of a script.
    CMsgUMSDisableStart::CMsgUMSDisableStartSender otherLock;
    CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedSender window;
    CMsgUMSImmediatelyBeforeStart::CMsgUMSImmediatelyBeforeStartSender beforeStart;
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender parameters;
    // Owns the window names handed to the window sender as raw pointers. Each string has its own
    // allocation, so its address stays valid when the vector grows, and it lives until the senders
    // are destroyed.
    std::vector<std::unique_ptr<std::string>> names;
};

// Runs scripts on the engine's thread and plays the drive on a second one. A test usually calls
// startScript(), looks at requests(), reports back through answer() and then reads CLog::take(),
// where "=S" is a script that succeeded, "=F" one that failed and an empty text one that still
// waits. Both helpers return only when all threads are idle, so these reads need no waiting of
// their own.
class UMSICommands : public CMDIFixture
{
protected:
    void SetUp() override
    {
        CMDIFixture::SetUp();
        // State published by an earlier test would otherwise be replayed to this one's commands,
        // for example a slider position where a test expects none.
        UMSTest::forgetPublishedStates();
        UMSI::registerMessageCreators();
        UMSI::registerCommandCreators();
        m_shaftThread = std::make_unique<MSGITest::CTestThread>("Shaft", 5);
        // Receivers and senders are created on the shaft thread and destroyed there in TearDown,
        // so they belong to the thread that uses them.
        m_shaftThread->run([this] {
            m_shaft = std::make_unique<CFakeShaft>();
            m_senders = std::make_unique<CShaftSenders>();
        });
        // Earlier tests of the process may have left the caches elsewhere.
        answer([](CShaftSenders& s) {
            s.state.send(0);
            s.otherLock.send(true);
            s.otherLock.send(false);
        });
        // Drops the "lock" and "unlock" that the fake shaft has just recorded, so each test begins
        // with an empty list.
        m_shaft->requests();
    }

    void TearDown() override
    {
        // The order matters: first let pending messages arrive, then remove the receivers and
        // senders on their own thread, then end that thread, and only then take down the base
        // fixture.
        OXF::waitAllIdle();
        m_shaftThread->run([this] {
            m_shaft.reset();
            m_senders.reset();
        });
        m_shaftThread.reset();
        CMDIFixture::TearDown();
    }

    // Runs one script; its outcome shows in the log once it ends.
    void startScript(const std::string& commands, int count = 1)
    {
        // The count must be the number of top-level commands in the text; a nested command is not
        // counted, while point() adds two. A failed assertion leaves only this helper, not the
        // test that called it.
        ASSERT_NE(start(script(commands, count)), nullptr);
        OXF::waitAllIdle();
    }

    // Sends from the drive and lets it arrive.
    template <class F> void answer(F send)
    {
        // The callback runs on the shaft thread, so what it reads from the fake shaft there, such
        // as a serial number, is current.
        m_shaftThread->run([&] { send(*m_senders); });
        OXF::waitAllIdle();
    }

    // Reports one window edge. The name goes into the senders' list first because the message is
    // given a pointer to it.
    void window(const std::string& name, bool inWindow, int32_t direction)
    {
        answer([&](CShaftSenders& s) {
            s.names.push_back(std::make_unique<std::string>(name));
            s.window.send(s.names.back().get(), inWindow, direction, 0, nullptr, nullptr);
        });
    }

    // Publishes a parameter as its owner would; this is no change request, so the fake shaft does
    // not record it.
    void publish(int id, int32_t value)
    {
        answer([&](CShaftSenders& s) {
            s.parameters.send(
                PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value))));
        });
    }

    std::unique_ptr<MSGITest::CTestThread> m_shaftThread;
    std::unique_ptr<CFakeShaft> m_shaft;
    std::unique_ptr<CShaftSenders> m_senders;
};

// A bool becomes 1 or 0: number("Set", true) gives <Set>1</Set>.
std::string number(const char* name, int64_t value)
{
    return std::string("<") + name + ">" + std::to_string(value) + "</" + name + ">";
}

// The value is put between quotes as it is, without escaping, so it must not contain quotes or
// markup.
std::string text(const char* name, const std::string& value)
{
    return std::string("<") + name + ">\"" + value + "\"</" + name + ">";
}

// Turns a finished command element into a child element called name, keeping its type and content.
// An empty command becomes an element of type NULL, which stands for no nested command.
std::string nested(const char* name, const std::string& command)
{
    if (command.empty())
        return std::string("<") + name + " TYPE=\"NULL\"/>";
    const size_t open = command.find('>');
    // The type is read from position 15 up to the next quote, and below the last 10 characters,
    // the closing tag, are cut off. Both numbers depend on the exact text that element() and
    // step() write and must change together with it.
    const std::string type = command.substr(15, command.find('"', 15) - 15);
    return std::string("<") + name + " TYPE=\"" + type + "\">" +
           command.substr(open + 1, command.size() - open - 1 - 10) + "</" + name + ">";
}

std::string checkState(int32_t timeoutMs, int32_t state)
{
    return element("CCmdUMSCheckDriveState",
                   number("TimeoutMs", timeoutMs) + number("State", state));
}

std::string checkDisable(int32_t timeoutMs, bool set)
{
    return element("CCmdUMSCheckDriveDisable", number("TimeoutMs", timeoutMs) + number("Set", set));
}

std::string windowReached(const std::string& name, bool inWindow, int32_t direction,
                          int32_t timeoutMs)
{
    return element("CCmdUMSPositionWindowReached",
                   text("WindowName", name) + number("InWindow", inWindow) +
                       number("Direction", direction) + number("TimeoutMs", timeoutMs));
}

// Soft stop 1, direction -1 and 2 rotations are fixed here and come back as "1 -1 2" in the
// recorded request. The type chooses between the command that waits for the target and the one
// that only starts the move.
std::string move(const char* type, const std::string& name, uint32_t speed, int32_t timeoutMs)
{
    return element(type, text("WindowName", name) + number("SoftStop", 1) +
                             number("Direction", -1) + number("Rotations", 2) +
                             number("Speed", speed) + number("TimeoutMs", timeoutMs));
}

// The speed is passed as text because it may be a number or the name of a script variable.
std::string maxSpeed(const std::string& value, bool permanent)
{
    return element("CCmdUMSPositionSetMaxSpeed",
                   text("WindowName", "W_Max") + text("MaxSpeed", value) + number("UseBrake", 0) +
                       number("Permanent", permanent));
}

std::string disableStart(bool disable)
{
    return element("CCmdUMSDisableStart", number("Disable", disable));
}

// The nested command counts as part of this one, so a script holding only this has a count of 1.
std::string lockDrive(int32_t timeoutMs, const std::string& command)
{
    return element("CCmdUMSLockDrive",
                   number("TimeoutMs", timeoutMs) + nested("NestedCommands", command));
}

std::string beforeStart(int32_t timeoutMs, const std::string& command)
{
    return element("CCmdUMSBeforeStart",
                   number("TimeoutMs", timeoutMs) + nested("CommandBeforeStart", command));
}

std::string checkResult(int32_t result, int32_t timeoutMs)
{
    return element("CCmdUMSCheckResult", number("Result", result) + number("TimeoutMs", timeoutMs));
}

std::string getSpeed(const std::string& name, int32_t refSpeed)
{
    return element("CCmdUMSCalibrationGetSpeed", text("Name", name) + number("RefSpeed", refSpeed));
}

// The value is written with six decimals, so 450.9 becomes 450.900000.
std::string setVariable(const std::string& name, double value)
{
    return element("CCmdSetVariable",
                   text("Name", name) + "<Value>" + std::to_string(value) + "</Value>");
}

// Sets the two variables that calculate() looks up under the point's name, in the same form in
// which the get-speed command stores them. It adds two commands to a script's count.
std::string point(const std::string& name, int32_t real, int32_t dac)
{
    return setVariable(name + "_realspeed", real) + setVariable(name + "_dac", dac);
}

std::string calculate(const std::string& one, const std::string& two)
{
    return element("CCmdUMSCalibrationCalculate", text("Name1", one) + text("Name2", two));
}

TEST_F(UMSICommands, CachedStateAndLockDecideAtOnceTimeoutZeroFailsANegativeOneWaits)
{
    // SetUp left the state at 0 and the start unlocked, so commands asking for just that succeed
    // and the opposite fails with time-out 0. The last case shows that a negative time-out also
    // succeeds at once when the state already fits.
    struct
    {
        std::string command;
        const char* outcome;
    } cases[] = {
        {checkState(0, 0), "=S"},      {checkDisable(0, false), "=S"}, {checkState(0, 1), "=F"},
        {checkDisable(0, true), "=F"}, {checkState(-1, 0), "=S"},
    };
    for (const auto& c : cases)
    {
        startScript(c.command);
        EXPECT_EQ(CLog::take(), c.outcome) << c.command;
    }

    // A minute of virtual time and a repeated state 0 do not end the wait; only the wanted state 1
    // does.
    startScript(checkState(-1, 1));
    OXF::stepMs(60000);
    answer([](CShaftSenders& s) { s.state.send(0); });
    EXPECT_EQ(CLog::take(), "");
    answer([](CShaftSenders& s) { s.state.send(1); });
    EXPECT_EQ(CLog::take(), "=S");

    startScript(checkDisable(-1, true));
    answer([](CShaftSenders& s) { s.otherLock.send(true); });
    EXPECT_EQ(CLog::take(), "=S");
    answer([](CShaftSenders& s) { s.otherLock.send(false); });
    // The fake shaft receives lock messages but no drive states, so a sum of 1 means that no check
    // is still subscribed to either.
    EXPECT_EQ(CMsgUMSDriveState::getReceiverCount() + CMsgUMSDisableStart::getReceiverCount(), 1)
        << "only the fake shaft listens once the checks ended";
}

TEST_F(UMSICommands, CheckWithATimeOutFailsWhenItRunsOut)
{
    startScript(checkState(100, 1));
    // 90 ms is still within the 100 ms, and 20 ms more make 110, past the limit. The state that
    // arrives afterwards must not produce a second outcome.
    OXF::stepMs(90);
    EXPECT_EQ(CLog::take(), "");
    OXF::stepMs(20);
    EXPECT_EQ(CLog::take(), "=F");
    answer([](CShaftSenders& s) { s.state.send(1); });
    EXPECT_EQ(CLog::take(), "");
    answer([](CShaftSenders& s) { s.state.send(0); });
}

TEST_F(UMSICommands, WindowReachedTakesTheReplayedStateEitherDirectionAndFailsOnAnotherEdgeWithZero)
{
    // Another subscriber follows the window, which already reported.
    class CSilent : public CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver
    {
        void receive(const CMsgUMSPositionWindowReached&) override {}
        using CMsgUMSPositionWindowReachedReceiver::receive;
    };
    // This subscriber is there before the edge is reported, so the window has a last state to
    // replay when the script subscribes later.
    std::unique_ptr<CSilent> other;
    m_shaftThread->run([&] {
        other = std::make_unique<CSilent>();
        other->registerWindow("W_Replay");
    });
    window("W_Replay", true, -1);
    // Direction 0 accepts either way, so the replayed edge with direction -1 fits even with
    // time-out 0.
    startScript(windowReached("W_Replay", true, 0, 0));
    EXPECT_EQ(CLog::take(), "=S") << "the last state is replayed to a new subscriber";
    startScript(windowReached("W_Replay", true, 1, 0));
    EXPECT_EQ(CLog::take(), "=F") << "the replayed edge went the other way";
    m_shaftThread->run([&] { other.reset(); });

    // Nobody followed this window before, so there is nothing to replay. The outcome is read only
    // after the edge, so this fixes that the script fails, not at which moment.
    startScript(windowReached("W_Edge", true, 1, 0));
    window("W_Edge", true, -1);
    EXPECT_EQ(CLog::take(), "=F");

    // With a negative time-out reports that do not fit are passed over: first inside the window,
    // then outside but in direction -1. Only outside in direction 1 ends the command.
    startScript(windowReached("W_Edge2", false, 1, -1));
    window("W_Edge2", true, 1);
    window("W_Edge2", false, -1);
    EXPECT_EQ(CLog::take(), "");
    window("W_Edge2", false, 1);
    EXPECT_EQ(CLog::take(), "=S");
    // The command must give up its subscription when it ends, here by success and below by
    // time-out.
    EXPECT_EQ(
        CMsgUMSPositionWindowReached::CWindowManager::getInstance().getReceiverCount("W_Edge2"), 0);

    startScript(windowReached("W_Edge3", true, 0, 50));
    OXF::stepMs(60);
    EXPECT_EQ(CLog::take(), "=F");
    EXPECT_EQ(
        CMsgUMSPositionWindowReached::CWindowManager::getInstance().getReceiverCount("W_Edge3"), 0);
}

TEST_F(UMSICommands, MoveSendsItsRequestAndEndsOnlyOnItsOwnResults)
{
    startScript(move("CCmdUMSMoveToWindow", "W_Top", 300, -1));
    EXPECT_EQ(m_shaft->requests(), "move 'W_Top' 1 -1 2 300");
    const int32_t id = m_shaft->moveSerial();
    // The second value of a result tells how the move stands: 1 under way, 0 target reached, -1
    // failed. A result with another serial number is ignored even if it reports the target.
    answer([&](CShaftSenders& s) { s.result.send(id + 1, 0, 0, 0); });
    answer([&](CShaftSenders& s) { s.result.send(id, 1, 1, 0); });
    EXPECT_EQ(CLog::take(), "") << "another move's result and a move under way leave it waiting";
    answer([&](CShaftSenders& s) { s.result.send(id, 0, 0, 0); });
    EXPECT_EQ(CLog::take(), "=S");

    startScript(move("CCmdUMSMoveToWindow", "W_Top", 300, -1));
    // The new move has a serial number of its own, so it is read again from the fake shaft instead
    // of using the earlier id.
    answer([&](CShaftSenders& s) { s.result.send(m_shaft->moveSerial(), -1, 0, 3); });
    EXPECT_EQ(CLog::take(), "=F");

    // TimeoutMs 0 is 10 ms.
    for (const char* type : {"CCmdUMSMoveToWindow", "CCmdUMSStartMoveToWindow"})
    {
        startScript(move(type, "W_Top", 300, 0));
        EXPECT_EQ(CLog::take(), "") << type;
        OXF::stepMs(20);
        EXPECT_EQ(CLog::take(), "=F") << type;
    }
    // Counts over all the scripts above, including those that failed by time-out: none may stay
    // subscribed to results.
    EXPECT_EQ(CMsgUMSResult::getReceiverCount(), 0);
}

TEST_F(UMSICommands, StartMoveSucceedsUnderWayAndOnlyTheSessionsLastMoveCounts)
{
    // The first command ends as soon as its move is under way, and the second then waits for the
    // target. The log stays empty until both are done, so it shows only the outcome of the whole
    // script.
    startScript(move("CCmdUMSStartMoveToWindow", "W_Top", 300, -1) + checkResult(0, -1), 2);
    EXPECT_EQ(m_shaft->requests(), "move 'W_Top' 1 -1 2 300");
    const int32_t id = m_shaft->moveSerial();
    answer([&](CShaftSenders& s) { s.result.send(id + 7, 1, 0, 0); });
    EXPECT_EQ(CLog::take(), "");
    answer([&](CShaftSenders& s) { s.result.send(id, 1, 2, 0); });
    EXPECT_EQ(CLog::take(), "") << "started; the check waits for the target";
    answer([&](CShaftSenders& s) { s.result.send(id, 0, 0, 0); });
    EXPECT_EQ(CLog::take(), "=S");

    // A check that meets another state fails.
    startScript(move("CCmdUMSStartMoveToWindow", "W_Top", 300, -1) + checkResult(0, 0), 2);
    answer([&](CShaftSenders& s) { s.result.send(m_shaft->moveSerial(), 1, 0, 0); });
    EXPECT_EQ(CLog::take(), "=F");
    startScript(move("CCmdUMSStartMoveToWindow", "W_Top", 300, -1) + checkResult(0, -1), 2);
    answer([&](CShaftSenders& s) { s.result.send(m_shaft->moveSerial(), 1, 0, 0); });
    answer([&](CShaftSenders& s) { s.result.send(m_shaft->moveSerial(), -1, 0, 2); });
    EXPECT_EQ(CLog::take(), "=F");
}

TEST_F(UMSICommands, SliderMoveGoesWithoutWindowAtTheSlidersSpeed)
{
    // The name of the slider parameter in place of a window selects the slider's speed. Without a
    // published position there is no speed to compute, so no move may be requested.
    startScript(move("CCmdUMSStartMoveToWindow", "TAV_SSU_SLIDER_POS", 800, -1));
    EXPECT_EQ(CLog::take(), "=F") << "no slider position was ever published";
    EXPECT_EQ(m_shaft->requests(), "");

    publish(PARI::TAV_SSU_SLIDER_POS, 50);
    // The speed runs linearly from 100 at position 0 to the given speed at position 100. At
    // position 50, 800 gives 100 + 700 / 2 = 450, and 80 gives 100 - 20 / 2 = 90. A speed below
    // 100 needs a signed difference. The window name is sent empty.
    for (const auto& [speed, sent] :
         {std::pair<uint32_t, const char*>{800, "450"}, {80, "90"}, {100, "100"}})
    {
        startScript(move("CCmdUMSStartMoveToWindow", "TAV_SSU_SLIDER_POS", speed, -1));
        EXPECT_EQ(m_shaft->requests(), std::string("move '' 1 -1 2 ") + sent);
        answer([&](CShaftSenders& s) { s.result.send(m_shaft->moveSerial(), 1, 0, 0); });
        EXPECT_EQ(CLog::take(), "=S");
    }
    // The two ends of the range: position 100 gives the speed itself, position 0 gives 100
    // whatever the speed.
    EXPECT_EQ(CCmdUMSStartMoveToWindow::sliderSpeed(80, 100), 80u);
    EXPECT_EQ(CCmdUMSStartMoveToWindow::sliderSpeed(800, 0), 100u);
}

TEST_F(UMSICommands, MaxSpeedTakesANumberOrAVariableAndFailsOnNeither)
{
    CTraceCapture capture;
    startScript(maxSpeed("600", false));
    EXPECT_EQ(CLog::take(), "=S");
    EXPECT_EQ(m_shaft->requests(), "max W_Max 600 0");

    // The variable's 450.9 is cut to 450, not rounded to 451. Asking for a permanent limit only
    // leaves a trace message; the request still goes out and the command succeeds.
    startScript(setVariable("limit", 450.9) + maxSpeed("limit", true), 2);
    EXPECT_EQ(CLog::take(), "=S");
    EXPECT_EQ(m_shaft->requests(), "max W_Max 450 0");
    EXPECT_EQ(capture.take("CCmdUMSPositionSetMaxSpeed"),
              "2 CCmdUMSPositionSetMaxSpeed: Permanent not Supported in this Version");

    // The text is neither a number nor a variable set in this script, so the command fails before
    // it sends a request.
    startScript(maxSpeed("abc", false));
    EXPECT_EQ(CLog::take(), "=F");
    EXPECT_EQ(m_shaft->requests(), "");
    EXPECT_EQ(capture.take("CCmdUMSPositionSetMaxSpeed"),
              "2 CCmdUMSPositionSetMaxSpeed: MaxSpeed-Variable: abc not defined!");
    EXPECT_EQ(CMsgUMSPositionWindowReached::CWindowManager::getInstance().getReceiverCount("W_Max"),
              0)
        << "the window is followed only while the script runs";
}

TEST_F(UMSICommands, DisableStartFalseReleasesTheLockTheSessionTookBefore)
{
    // The release is delivered only when it comes from the party that locked: the check after
    // it sees the start free again.
    startScript(disableStart(true) + disableStart(false) + checkDisable(0, false), 3);
    EXPECT_EQ(m_shaft->requests(), "lock");
    // Answers are matched by serial number, so a good answer to another request must not let the
    // script go on.
    answer([&](CShaftSenders& s) { s.lockAnswer.send(0, m_shaft->lockSerial() + 1); });
    EXPECT_EQ(CLog::take(), "") << "an answer to another request";
    answer([&](CShaftSenders& s) { s.lockAnswer.send(0, m_shaft->lockSerial()); });
    EXPECT_EQ(CLog::take(), "=S");
    EXPECT_EQ(m_shaft->requests(), "unlock");
    EXPECT_EQ(CMsgUMSDisableStart::getHolderCount(), 0);

    // A lock that a running move answers fails; the session's end releases it.
    startScript(disableStart(true));
    answer([&](CShaftSenders& s) { s.lockAnswer.send(1, m_shaft->lockSerial()); });
    EXPECT_EQ(CLog::take(), "=F");
    // The command fails, yet the lock was already requested, so the release must follow when the
    // session ends. Otherwise the start would stay locked for everybody.
    EXPECT_EQ(m_shaft->requests(), "lock; unlock");
    EXPECT_EQ(CMsgUMSDisableStart::getHolderCount(), 0);
    EXPECT_EQ(CMsgUMSDisableStartResult::getReceiverCount(), 0);
}

TEST_F(UMSICommands, LockDriveWaitsForTheStandStillRunsItsCommandAndAlwaysReleases)
{
    // State 1 is a shaft that moves. Together with lock answer 1 it makes the command wait for the
    // stand-still before it runs its nested command.
    answer([](CShaftSenders& s) { s.state.send(1); });
    // The nested command's outcome becomes that of the lock command, but the release must come
    // either way.
    for (const char* outcome : {"S", "F"})
    {
        startScript(lockDrive(-1, step("nested", outcome)));
        EXPECT_EQ(m_shaft->requests(), "lock");
        answer([&](CShaftSenders& s) { s.lockAnswer.send(1, m_shaft->lockSerial()); });
        EXPECT_EQ(CLog::take(), "");
        answer([](CShaftSenders& s) { s.state.send(0); });
        EXPECT_EQ(CLog::take(), std::string("nested =") + outcome);
        EXPECT_EQ(m_shaft->requests(), "unlock");
        EXPECT_EQ(CMsgUMSDisableStart::getHolderCount(), 0);
        // Lets the shaft move again, for the next round and for the two time-out cases after the
        // loop.
        answer([](CShaftSenders& s) { s.state.send(1); });
    }

    // TimeoutMs 0 with a move under way fails and releases.
    startScript(lockDrive(0, step("nested")));
    answer([&](CShaftSenders& s) { s.lockAnswer.send(1, m_shaft->lockSerial()); });
    EXPECT_EQ(CLog::take(), "=F");
    EXPECT_EQ(m_shaft->requests(), "lock; unlock");

    // A time-out covers the wait and releases.
    startScript(lockDrive(100, step("nested")));
    answer([&](CShaftSenders& s) { s.lockAnswer.send(1, m_shaft->lockSerial()); });
    // The 100 ms have passed while the shaft still moved, so the nested command never ran. The
    // stand-still reported afterwards must not start it either.
    OXF::stepMs(110);
    EXPECT_EQ(CLog::take(), "=F");
    EXPECT_EQ(m_shaft->requests(), "lock; unlock");
    answer([](CShaftSenders& s) { s.state.send(0); });
    EXPECT_EQ(CLog::take(), "");

    // Standing already: the nested command runs on the answer; a later stand-still does not
    // start it again.
    CMDI::CCmdExecuter* executer = start(script(lockDrive(-1, step("nested", "W")), 1));
    ASSERT_NE(executer, nullptr);
    OXF::waitAllIdle();
    answer([&](CShaftSenders& s) { s.lockAnswer.send(0, m_shaft->lockSerial()); });
    EXPECT_EQ(CLog::take(), "nested");
    answer([](CShaftSenders& s) { s.state.send(0); });
    EXPECT_EQ(CLog::take(), "");
    // The executer belongs to the script engine, so it is terminated on the engine's thread and
    // not on the test's.
    m_thread->run([&] { executer->terminate(); });
    OXF::waitAllIdle();
    EXPECT_EQ(CMsgUMSDisableStart::getHolderCount(), 0);
    EXPECT_EQ(CMsgUMSDriveState::getReceiverCount(), 0);
}

TEST_F(UMSICommands, ScriptsEndedWhileTheirCommandsWaitLeaveNoLockAndNoHeldStart)
{
    answer([](CShaftSenders& s) { s.state.send(1); });
    CMDI::CCmdExecuter* locking = start(script(lockDrive(-1, step("nested")), 1));
    ASSERT_NE(locking, nullptr);
    OXF::waitAllIdle();
    answer([&](CShaftSenders& s) { s.lockAnswer.send(1, m_shaft->lockSerial()); });
    // The lock is held while the command still waits for the stand-still. This makes the 0 after
    // the termination meaningful.
    EXPECT_EQ(CMsgUMSDisableStart::getHolderCount(), 1);
    m_thread->run([&] { locking->terminate(); });
    OXF::waitAllIdle();
    EXPECT_EQ(CMsgUMSDisableStart::getHolderCount(), 0);
    EXPECT_EQ(m_shaft->requests(), "lock; unlock");
    // The stand-still the command was waiting for comes too late: its nested command must not run
    // after the script has ended.
    answer([](CShaftSenders& s) { s.state.send(0); });
    EXPECT_EQ(CLog::take(), "");

    // The start came, the nested command still runs: ending the script lets the start go.
    CMDI::CCmdExecuter* starting = start(script(beforeStart(-1, step("prepare", "W")), 1));
    ASSERT_NE(starting, nullptr);
    OXF::waitAllIdle();
    answer([](CShaftSenders& s) { s.beforeStart.send(); });
    EXPECT_EQ(CLog::take(), "prepare");
    // No acknowledgement goes out while the nested command runs, so the drive's start is held
    // back.
    EXPECT_EQ(m_shaft->requests(), "");
    m_thread->run([&] { starting->terminate(); });
    OXF::waitAllIdle();
    // Termination must acknowledge the pending start; otherwise the drive would wait for a script
    // that no longer exists.
    EXPECT_EQ(m_shaft->requests(), "start ok");
    EXPECT_EQ(CMsgUMSImmediatelyBeforeStart::CImmediatelyBeforeStartManager::getInstance()
                  .getEntryCount(),
              0);
}

TEST_F(UMSICommands, BeforeStartWithoutCommandAcknowledgesAtOnceAndZeroFails)
{
    // Time-out 0 leaves no time for a start to come, so the command fails without any message from
    // the drive.
    startScript(beforeStart(0, ""));
    EXPECT_EQ(CLog::take(), "=F");

    startScript(beforeStart(-1, ""));
    EXPECT_EQ(CLog::take(), "");
    // Having no nested command, the script acknowledges as soon as the start is announced and
    // succeeds.
    answer([](CShaftSenders& s) { s.beforeStart.send(); });
    EXPECT_EQ(CLog::take(), "=S");
    EXPECT_EQ(m_shaft->requests(), "start ok");
}

TEST_F(UMSICommands, BeforeStartAcknowledgesAfterItsCommandAndLeavesOnTimeOut)
{
    startScript(beforeStart(-1, step("prepare", "S")));
    answer([](CShaftSenders& s) { s.beforeStart.send(); });
    EXPECT_EQ(CLog::take(), "prepare =S");
    EXPECT_EQ(m_shaft->requests(), "start ok");
    EXPECT_EQ(CMsgUMSImmediatelyBeforeStart::CImmediatelyBeforeStartManager::getInstance()
                  .getEntryCount(),
              0);

    // A failing nested command fails the script but still lets the start go.
    startScript(beforeStart(-1, step("prepare", "F")));
    answer([](CShaftSenders& s) { s.beforeStart.send(); });
    EXPECT_EQ(CLog::take(), "prepare =F");
    EXPECT_EQ(m_shaft->requests(), "start ok");

    startScript(beforeStart(50, step("prepare")));
    OXF::stepMs(60);
    EXPECT_EQ(CLog::take(), "=F");
    // On time-out the command must take its entry out of the manager. An entry left behind would
    // hold back the start sent next, which is acknowledged although no script takes part.
    EXPECT_EQ(CMsgUMSImmediatelyBeforeStart::CImmediatelyBeforeStartManager::getInstance()
                  .getEntryCount(),
              0);
    answer([](CShaftSenders& s) { s.beforeStart.send(); });
    EXPECT_EQ(m_shaft->requests(), "start ok") << "nobody holds the start any more";
}

TEST_F(UMSICommands, ContextWindowCommandsFollowTheSessionsSubscription)
{
    // Subscribes the session to the window. The commands after it name no window and use this
    // subscription, so it has to come first in the script.
    const std::string registerWindow = element("CCmdUMSContextWindowRegister",
                                               text("WindowName", "W_Ctx") + number("Register", 1));
    const std::string reached =
        element("CCmdUMSContextWindowReached", number("InWindow", 0) + number("TimeoutMs", 0));
    // Both commands want the shaft outside the window. The report from inside does not end the
    // script, although the time-out is 0. The log is read only after both reports from outside, so
    // the test does not tell which of them ended the second command.
    startScript(registerWindow + reached + reached, 3);
    window("W_Ctx", true, 1);
    EXPECT_EQ(CLog::take(), "");
    window("W_Ctx", false, 1);
    window("W_Ctx", false, 1);
    EXPECT_EQ(CLog::take(), "=S");

    const std::string timed =
        element("CCmdUMSContextWindowReached", number("InWindow", 1) + number("TimeoutMs", 30));
    // The window never reports here, so the 30 ms run out and the script fails.
    startScript(registerWindow + timed, 2);
    OXF::stepMs(40);
    EXPECT_EQ(CLog::take(), "=F");
}

TEST_F(UMSICommands, CalibrationComputesTheCharacteristicThroughBothPoints)
{
    publish(PARI::SRC_CALIBRATION_SPEED_DIVISOR, 100);
    // The two points are given in both orders, which must lead to the same line and to the same
    // requests.
    for (const std::string& points : {point("a", 200, 300) + point("b", 1000, 1100),
                                      point("a", 1000, 1100) + point("b", 200, 300)})
    {
        startScript(points + calculate("a", "b"), 5);
        EXPECT_EQ(CLog::take(), "=S");
        // Both points lie on dac = speed + 100. The slope (1100 - 300) / (1000 - 200) = 1 is sent
        // as 100, scaled by the divisor 100, and the 100 at speed 0 is sent as 20000. The order of
        // the two requests is checked too.
        EXPECT_EQ(m_shaft->requests(), "param 266=100; param 265=20000");
    }
    // In turn: equal speeds, which would divide by zero; equal dac values, which give slope 0; a
    // point without its speed; no points at all, since variables of earlier scripts are gone; and
    // a slope of 2000000000 that no longer fits 32 bits once multiplied by the divisor 100.
    struct
    {
        std::string commands;
        int count;
    } failing[] = {
        {point("a", 200, 300) + point("b", 200, 1100) + calculate("a", "b"), 5},
        {point("a", 200, 300) + point("b", 1000, 300) + calculate("a", "b"), 5},
        {point("a", 200, 300) + setVariable("b_dac", 1100) + calculate("a", "b"), 4},
        {calculate("a", "b"), 1},
        {point("a", 0, 0) + point("b", 1, 2000000000) + calculate("a", "b"), 5},
    };
    for (const auto& f : failing)
    {
        startScript(f.commands, f.count);
        EXPECT_EQ(CLog::take(), "=F") << f.commands;
        // A failing calculation must request neither of the two parameters, so that the drive
        // never gets one half of a characteristic.
        EXPECT_EQ(m_shaft->requests(), "");
    }
    // Divisor 0 fails as the get-speed command does: no factor 0 is requested.
    publish(PARI::SRC_CALIBRATION_SPEED_DIVISOR, 0);
    startScript(point("a", 200, 300) + point("b", 1000, 1100) + calculate("a", "b"), 5);
    EXPECT_EQ(CLog::take(), "=F");
    EXPECT_EQ(m_shaft->requests(), "");
}

TEST_F(UMSICommands, GetSpeedRecordsAPointAndFailsWithoutParametersOrWithDivisorZero)
{
    startScript(getSpeed("p", 600));
    EXPECT_EQ(CLog::take(), "=F") << "the measured speed was never published";

    publish(PARI::TAV_CURRENT_SPEED, 590);
    publish(PARI::SRC_CALIBRATION_SPEED_FACTOR, 100);
    publish(PARI::SRC_CALIBRATION_SPEED_OFFSET, 20000);
    // Everything the command needs is now published, so the failure below comes from the divisor
    // alone.
    publish(PARI::SRC_CALIBRATION_SPEED_DIVISOR, 0);
    startScript(getSpeed("p", 600));
    EXPECT_EQ(CLog::take(), "=F");

    publish(PARI::SRC_CALIBRATION_SPEED_DIVISOR, 100);
    // The point keeps the measured 590 as its real speed and 600 as its reference. The dac value
    // belongs to the reference: on the line from the calibration test, with the same factor,
    // offset and divisor, 600 gives 600 + 100 = 700.
    const std::string check =
        element("CCmdCheckVariable",
                number("TimeoutMs", 0) + text("Name", "p_dac") + "<Value>700</Value>") +
        element("CCmdCheckVariable",
                number("TimeoutMs", 0) + text("Name", "p_realspeed") + "<Value>590</Value>") +
        element("CCmdCheckVariable",
                number("TimeoutMs", 0) + text("Name", "p_refspeed") + "<Value>600</Value>");
    // The checks run in the same script because its variables do not outlive it.
    startScript(getSpeed("p", 600) + check, 4);
    EXPECT_EQ(CLog::take(), "=S");
}

TEST_F(UMSICommands, Calibration55rpmShiftsThePublishedValue)
{
    // The increment is signed and added to the last published value: 1200 - 3 = 1197. Without a
    // published value the command has nothing to add to and fails.
    const std::string shift = element("CCmdUMSCalibration55rpm", number("Increment", -3));
    startScript(shift);
    EXPECT_EQ(CLog::take(), "=F") << "no value to shift";
    publish(PARI::SRC_CALIBRATION_SPEED_55RPM_VALUE, 1200);
    startScript(shift);
    EXPECT_EQ(CLog::take(), "=S");
    EXPECT_EQ(m_shaft->requests(), "param 290=1197");
}

TEST_F(UMSICommands, AnEndedCheckIsNoLongerCalledByTheSessionsMoveContext)
{
    // The script ends by its time-out while its check waits; the session's move context lives
    // on until the session goes, and a late result must not reach the ended check.
    CMDI::CCmdExecuter* executer =
        start(script(move("CCmdUMSStartMoveToWindow", "W_Top", 300, -1) + checkResult(0, 20), 2));
    ASSERT_NE(executer, nullptr);
    OXF::waitAllIdle();
    // The move is under way, so the start command has succeeded and the check now waits for state
    // 0 with its 20 ms. The 30 ms step runs past that.
    answer([&](CShaftSenders& s) { s.result.send(m_shaft->moveSerial(), 1, 0, 0); });
    OXF::stepMs(30);
    EXPECT_EQ(CLog::take(), "=F");
    // This is the very result the check was waiting for, under the right serial number. An empty
    // log shows that it no longer reaches the ended command.
    answer([&](CShaftSenders& s) { s.result.send(m_shaft->moveSerial(), 0, 0, 0); });
    EXPECT_EQ(CLog::take(), "");
}

} // namespace
