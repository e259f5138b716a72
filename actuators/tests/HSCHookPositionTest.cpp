// The hook position observer on its own thread in virtual time, over a fake hook input and a
// fake machine position, with synthetic window messages; and the HSC script commands against a
// stand-in observer that answers every report request.
//
// The angle cases come from the observer's table: a state's angle is (offset + d) x 360 / 144
// truncated toward zero and limited to the state's bounds, d the shaft units from the position at
// which the state was entered; offsets 16 (Pos02, Pos20), 53 (Pos10, Pos01) and 70 (Pos31,
// Pos13). Pos20 d 1: 17 x 2.5 = 42.5 -> 42; Pos10 d -30: 23 x 2.5 = 57.5 -> 57; Pos01 d 10:
// 63 x 2.5 = 157.5 -> 157; Pos31 d 1: 71 x 2.5 = 177.5 -> 177; Pos02 d -15: 1 x 2.5 -> 2.
#include "actuators/HSCI/CCmdHSCHookPositionToVariablePermanently.h"
#include "actuators/HSCI/CMsgHSCGetHookPosition.h"
#include "actuators/HSCI/CMsgHSCHookPosition.h"
#include "actuators/HSCI/HSCIRegistration.h"
#include "actuators/HSCKR7/CHookPosition.h"
#include "actuators/HSCKR7/CHookSwivelControlMGR.h"
#include "actuators/HSCKR7/HSCKR7GlobalTable.h"
#include "io/IOP/CIOPointMGR.h"
#include "io/tests/IOPIFakePoints.h"
#include "main_shaft/UMSI/CMsgUMSPositionWindowReached.h"
#include "runtime/THM/CThreadMGR.h"
#include "scripts/CMDI/CCmdSession.h"
#include "scripts/CMDI/ICmdCB.h"
#include "scripts/tests/CMDITestSupport.h"
#include "scripts/tests/CMDITraceCapture.h"
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CXML2ObjStreamer.h"
#include "serialisation/SERI/CXmlScanner.h"
#include "serialisation/TCSI/CObservableRegistry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace HSCHookPosition
{

using CMDITest::CLog;
using CMDITest::CTraceCapture;
using CMDITest::CZoneTraces;
using CMDITest::element;
using CMDITest::script;
using HSCI::CMsgHSCGetHookPosition;
using HSCI::CMsgHSCHookPosition;
using HSCKR7::CHookPosition;
using MSGITest::CTestThread;

// The reference position of the angle cases: d from -60 to 60 stays inside the revolution.
constexpr int32_t REFERENCE = 72;

// The reports and requests on the channels; optionally answers every report request with the
// angle set, as the observer would.
class CPeer : public CMsgHSCHookPosition::CMsgHSCHookPositionReceiver,
              public CMsgHSCGetHookPosition::CMsgHSCGetHookPositionReceiver
{
public:
    using CMsgHSCGetHookPosition::CMsgHSCGetHookPositionReceiver::receive;
    using CMsgHSCHookPosition::CMsgHSCHookPositionReceiver::receive;
    void receive(const CMsgHSCHookPosition& message) override
    {
        // The mutex guards both lists, which the test bodies empty from outside the peer's thread.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_reports.push_back(message.getPosition());
    }
    void receive(const CMsgHSCGetHookPosition& message) override
    {
        {
            // The lock ends before the answer is sent, since receiving a report takes the same
            // mutex.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_requests.push_back(message.getState());
        }
        // Only a report request is answered; switching on or off is merely recorded.
        if (answer.load() && message.getState() == CMsgHSCGetHookPosition::REPORT)
            m_answers.send(angle.load());
    }
    std::vector<int32_t> takeReports()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Empties the list, so each call returns what came in since the last one.
        return std::exchange(m_reports, {});
    }
    std::vector<int32_t> takeRequests()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_requests, {});
    }

    // Off by default, so that with a real observer on the channel each request brings exactly one
    // report. Atomic because test bodies change both values while requests arrive.
    std::atomic<bool> answer{false};
    std::atomic<int32_t> angle{0};

private:
    std::mutex m_mutex;
    std::vector<int32_t> m_reports;
    std::vector<int32_t> m_requests;
    CMsgHSCHookPosition::CMsgHSCHookPositionSender m_answers;
};

// The drive's side: window events, and a subscriber that gives both windows a last state.
struct CShaft
{
    UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedSender windows;
};
class CWindowHolder
    : public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver
{
public:
    void receive(const UMSI::CMsgUMSPositionWindowReached&) override {}
};

// Puts the observer, the sender of window events and the requesting peer on three threads, so that
// they reach each other through messages. The observer is not made here: a test first arranges the
// input and position it needs, then calls makeObserver().
class HSCTest : public CMDITest::CMDIFixture
{
protected:
    void SetUp() override
    {
        CMDIFixture::SetUp();
        HSCI::registerMessageCreators();
        HSCI::registerCommandCreators();
        // The point manager must be in place before the fakes are registered, and both before an
        // observer resolves its relations by these names.
        IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR());
        IOPI::IIOPointMGR::getInstance()->registerIOPoint(CHookPosition::HOOK_INPUT_NAME, &m_hook);
        IOPI::IIOPointMGR::getInstance()->registerIOPoint(CHookPosition::POSITION_NAME, &m_shaft);
        // The same name and priority as the manager's own thread has in the shutdown test below.
        m_hsc = std::make_unique<CTestThread>("HSC", 22);
        m_ums = std::make_unique<CTestThread>("UMS", 13);
        m_others = std::make_unique<CTestThread>("Others", 20);
        m_others->run([this] { m_peer = std::make_unique<CPeer>(); });
        m_ums->run([this] { m_windows = std::make_unique<CShaft>(); });
    }

    void TearDown() override
    {
        // Each object is destroyed on the thread that made it, and only then the threads go. The
        // point manager follows last, after the observer that looked up its points there.
        m_hsc->run([this] { m_observer.reset(); });
        m_ums->run([this] { m_windows.reset(); });
        m_others->run([this] { m_peer.reset(); });
        m_hsc.reset();
        m_ums.reset();
        m_others.reset();
        IOPI::IIOPointMGR::deleteInstance();
        CMDIFixture::TearDown();
    }

    void makeObserver()
    {
        // Made, resolved and initialized on its own thread and in this order: initializing needs
        // the points that resolving finds.
        m_hsc->run([this] {
            m_observer = std::make_unique<CHookPosition>(m_hsc->get());
            ASSERT_TRUE(m_observer->resolveRelations());
            m_observer->initialize(SYMI::CStepTokenPtr());
        });
    }

    void request(int32_t state)
    {
        m_others->run([state] {
            CMsgHSCGetHookPosition::CMsgHSCGetHookPositionSender sender;
            sender.send(state);
        });
        // Returns once the request has been handled and any report it caused has been delivered.
        OXF::waitAllIdle();
    }
    // The angle the observer reports now.
    int32_t report(int32_t state = CMsgHSCGetHookPosition::REPORT)
    {
        // Drops reports left from earlier steps, so that only the answer to this request counts.
        m_peer->takeReports();
        request(state);
        const std::vector<int32_t> reports = m_peer->takeReports();
        // No report, or more than one, gives -1000, which no case expects, so the comparison fails
        // visibly.
        return reports.size() == 1 ? reports[0] : -1000;
    }
    // The hook input reads the code at the next sample.
    void sample(int code)
    {
        m_hook.value = code;
        // Ten milliseconds of virtual time bring the observer to its next sample; the wait lets it
        // finish the change of state.
        OXF::stepMs(10);
        OXF::waitAllIdle();
    }
    void window(const char* name, bool in)
    {
        m_ums->run([&] {
            // The message gets the address of the name, not a copy made here, so the strings are
            // static and outlive the call.
            static const std::string up = CHookPosition::UP_WINDOW;
            static const std::string down = CHookPosition::DOWN_WINDOW;
            // Compares the text, not the pointers. A name other than the upper window's is sent as
            // the lower window.
            m_windows->windows.send(name == up ? &up : &down, in, 1, 0, nullptr, nullptr);
        });
        OXF::waitAllIdle();
    }
    std::string state()
    {
        std::string name;
        // Asked on the observer's own thread, so the name is never read in the middle of a
        // transition.
        m_hsc->run([&] { name = m_observer->getCurrentStateName(); });
        return name;
    }
    int32_t revolutions()
    {
        int32_t count = 0;
        m_hsc->run([&] { count = m_observer->getRevolutionCount(); });
        return count;
    }

    IOPITest::CFakeDigitalInput m_hook;
    IOPITest::CFakeMachinePosition m_shaft;
    std::unique_ptr<CTestThread> m_hsc;
    std::unique_ptr<CTestThread> m_ums;
    std::unique_ptr<CTestThread> m_others;
    std::unique_ptr<CPeer> m_peer;
    std::unique_ptr<CShaft> m_windows;
    std::unique_ptr<CHookPosition> m_observer;
};

TEST_F(HSCTest, SwitchedOffTheHookInputAloneGivesTheAngle)
{
    makeObserver();
    EXPECT_EQ(state(), "Disable");
    // Without tracking, the angle is a fixed value for each input code. Code 4 belongs to no
    // sector and gives 180, as a failing read does.
    const std::pair<int, int32_t> cases[] = {{0, 90}, {1, 140}, {2, 0}, {3, 180}, {4, 180}};
    for (const auto& [code, angle] : cases)
    {
        // No time has to pass: the input is read when the request arrives, not at a sample.
        m_hook.value = code;
        EXPECT_EQ(report(), angle) << "input " << code;
    }
    m_hook.failReads = true;
    EXPECT_EQ(report(), 180) << "an input that cannot be read";
    // Other request values than 1 and -1 report too.
    m_hook.failReads = false;
    m_hook.value = 1;
    EXPECT_EQ(report(5), 140);
    EXPECT_EQ(report(-7), 140);
}

// How a state is reached: the input at switch-on, then the inputs of later samples.
struct CAngleCase
{
    const char* state;
    std::vector<int> route;
    std::vector<std::pair<int32_t, int32_t>> angles; // d, angle
};

TEST_F(HSCTest, TheAngleOfEachStateValueForValue)
{
    // More cases traced: Pos02 d 60 is 76 x 2.5 = 190, with no upper bound. Pos20 d 60 gives the
    // same 190 but is held at 133. Pos10 d 1 is 54 x 2.5 = 135, held at 133. Pos01 d 0 is 132.5,
    // raised to 134. Pos02 d -17 is -2.5, raised to 0. The last two states give one angle whatever
    // d is.
    const CAngleCase cases[] = {
        {"Pos02", {2}, {{0, 40}, {-8, 20}, {-15, 2}, {-16, 0}, {-17, 0}, {10, 65}, {60, 190}}},
        {"Pos20", {0}, {{0, 40}, {1, 42}, {20, 90}, {60, 133}, {-1, 40}}},
        {"Pos10", {1, 0}, {{0, 132}, {-30, 57}, {-60, 40}, {1, 133}}},
        {"Pos01", {0, 1}, {{0, 134}, {1, 135}, {10, 157}, {30, 177}, {-1, 134}}},
        {"Pos31", {1}, {{0, 175}, {1, 177}, {2, 177}, {3, 177}, {-20, 134}}},
        {"Pos13", {3}, {{0, 178}, {2, 180}, {3, 180}, {-1, 180}}},
        {"over180", {3, 2}, {{0, 180}, {-40, 180}}},
        {"under0", {2, 1}, {{0, 0}, {40, 0}}},
    };
    makeObserver();
    for (const CAngleCase& c : cases)
    {
        // Set before switching on, because the position at entry becomes the reference that d
        // counts from.
        m_shaft.position = REFERENCE;
        m_hook.value = c.route[0];
        request(CMsgHSCGetHookPosition::ENABLE);
        // The shaft stands still while the route is sampled, so the reference is 72 in the final
        // state too.
        for (size_t i = 1; i < c.route.size(); ++i)
            sample(c.route[i]);
        EXPECT_EQ(state(), c.state);
        for (const auto& [d, angle] : c.angles)
        {
            // Only the shaft moves here. No time passes, so the state and its reference stay while
            // d changes.
            m_shaft.position = REFERENCE + d;
            EXPECT_EQ(report(), angle) << c.state << " d " << d;
        }
        // Back to off, so that the next case takes its first state from the input alone.
        request(CMsgHSCGetHookPosition::DISABLE);
        EXPECT_EQ(state(), "Disable");
    }
}

TEST_F(HSCTest, TheSensorCodesLeadFromSectorToSector)
{
    makeObserver();
    m_shaft.position = 10;
    m_hook.value = 2;
    request(CMsgHSCGetHookPosition::ENABLE);
    EXPECT_EQ(state(), "Pos02");
    // Position 10 itself does not show: d is 0, and 16 x 2.5 = 40.
    EXPECT_EQ(report(), 40) << "the reference is where the state was entered";
    // Growing: 2, 0, 1, 3, then 2 beyond the end; falling back the other way.
    const std::pair<int, const char*> path[] = {
        {2, "Pos02"},   {0, "Pos20"},  {1, "Pos01"}, {3, "Pos13"}, {2, "over180"},
        {1, "over180"}, {3, "Pos13"},  {1, "Pos31"}, {0, "Pos10"}, {2, "Pos02"},
        {1, "under0"},  {0, "under0"}, {2, "Pos02"}, {3, "Pos02"}};
    for (const auto& [code, expected] : path)
    {
        sample(code);
        EXPECT_EQ(state(), expected) << "after input " << code;
    }
    // Switched off and on again: an input of no sector keeps the observation off.
    request(CMsgHSCGetHookPosition::DISABLE);
    // Code 7 gives no starting state, so the request to switch on has no effect.
    m_hook.value = 7;
    request(CMsgHSCGetHookPosition::ENABLE);
    EXPECT_EQ(state(), "Disable");
    OXF::stepMs(100);
    // A valid code afterwards is not picked up either, though the time passed would hold ten
    // samples. Another request is needed.
    m_hook.value = 0;
    OXF::stepMs(100);
    OXF::waitAllIdle();
    EXPECT_EQ(state(), "Disable") << "no sampling while off";
}

TEST_F(HSCTest, TheWindowsCountWholeRevolutions)
{
    makeObserver();
    // The position at entry, from which the angle after the loop is counted.
    m_shaft.position = 140;
    m_hook.value = 2;
    request(CMsgHSCGetHookPosition::ENABLE);
    // The first two notifications after a switch-on are not counted: on the machine they are
    // the two windows' states that the drive tells a new subscriber (no drive here).
    const struct
    {
        const char* window;
        bool in;
        int32_t position;
        int32_t revolutions;
    } steps[] = {
        {CHookPosition::UP_WINDOW, true, 2, 0},      {CHookPosition::UP_WINDOW, false, 25, 0},
        {CHookPosition::UP_WINDOW, true, 19, 1},     {CHookPosition::UP_WINDOW, true, 20, 1},
        {CHookPosition::UP_WINDOW, false, 2, 1},     {CHookPosition::DOWN_WINDOW, true, 124, 1},
        {CHookPosition::DOWN_WINDOW, true, 125, 0},  {CHookPosition::DOWN_WINDOW, false, 140, 0},
        {CHookPosition::DOWN_WINDOW, true, 143, -1}, {CHookPosition::UP_WINDOW, true, 2, 0},
        {CHookPosition::UP_WINDOW, true, 2, 1},
    };
    for (const auto& s : steps)
    {
        // The position must be set before the event, since it decides whether the entry counts.
        m_shaft.position = s.position;
        window(s.window, s.in);
        EXPECT_EQ(revolutions(), s.revolutions) << s.window << " at " << s.position;
    }
    // Pos02 is unlimited upwards: a revolution forward is 360 degrees more (d 144 + 1).
    m_shaft.position = 141;
    // One revolution is counted and the shaft is one unit past its reference of 140, so d is 145
    // and 161 x 2.5 = 402.5 becomes 402.
    EXPECT_EQ(report(), (16 + 145) * 360 / 144);
    // Switching off forgets the revolutions; the next switch-on skips two notifications again.
    request(CMsgHSCGetHookPosition::DISABLE);
    EXPECT_EQ(revolutions(), 0);
    request(CMsgHSCGetHookPosition::ENABLE);
    m_shaft.position = 2;
    // Three equal entries at position 2: two are skipped, the third counts.
    for (const int32_t expected : {0, 0, 1})
    {
        window(CHookPosition::UP_WINDOW, true);
        EXPECT_EQ(revolutions(), expected);
    }
}

TEST_F(HSCTest, ReportsAreShownAsAnObservable)
{
    makeObserver();
    m_hook.value = 1;
    // The observable shows the angle last reported, so a report has to come first.
    EXPECT_EQ(report(), 140);
    std::string written;
    {
        // The writer hands its text to the lambda, with "|" between the fields, which is why the
        // expected entry is searched for with its separators.
        CMDITest::CTextWriter writer([&](const std::string& text) { written = text; }, "|");
        TCSI::CObservableRegistry::getInstance()->writeObservables(writer);
    }
    EXPECT_NE(written.find("|Position (deg)|7|140|"), std::string::npos) << written;
}

TEST_F(HSCTest, WithoutTheMachinePositionTheRelationsFailNamingIt)
{
    CZoneTraces traces({"HSCKR7"});
    // Both points are taken away, yet a single message is expected below: only the machine
    // position is required, and a missing hook input is not traced.
    IOPI::IIOPointMGR::getInstance()->unregisterIOPoint(CHookPosition::POSITION_NAME);
    IOPI::IIOPointMGR::getInstance()->unregisterIOPoint(CHookPosition::HOOK_INPUT_NAME);
    m_hsc->run([this] {
        // Lives only inside this call, so it is made and destroyed on its own thread.
        CHookPosition observer(m_hsc->get());
        EXPECT_FALSE(observer.resolveRelations());
    });
    EXPECT_EQ(traces.take(), std::vector<std::string>{"HSCKR7 2 CHookPosition: the machine "
                                                      "position \"IO_MachinePosition\" is "
                                                      "missing"});
    // Without the hook input the observation stays off and reports 180.
    IOPI::IIOPointMGR::getInstance()->registerIOPoint(CHookPosition::POSITION_NAME, &m_shaft);
    makeObserver();
    // Resolving activates the machine position exactly once.
    EXPECT_EQ(m_shaft.activations.load(), 1);
    request(CMsgHSCGetHookPosition::ENABLE);
    EXPECT_EQ(state(), "Disable");
    // Without an input to read, the answer is the same 180 as for a read that fails.
    EXPECT_EQ(report(), 180);
}

TEST_F(HSCTest, TheManagerOwnsTheObserverUntilShutdown)
{
    // The thread manager must exist before the manager that brings its own thread, and is deleted
    // after it.
    THM::CThreadMGR::createInstance();
    auto* manager = new HSCKR7::CHookSwivelControlMGR();
    SYMI::registerThreadOwner(manager);
    {
        // The runner serves the manager's thread for the length of this block, so it ends before
        // the manager is deleted.
        MSGITest::CThreadRunner hsc(manager->getThread());
        EXPECT_EQ(manager->getName(), std::string("HSC"));
        EXPECT_EQ(manager->getPriority(), 22u);
        // The start-up steps in the order they depend on each other: create, resolve, configure,
        // initialize.
        hsc.run([manager] {
            manager->doCreateSubSystem();
            EXPECT_TRUE(manager->doResolveRelations());
            EXPECT_TRUE(manager->doReadConfiguration());
            manager->doInitialize(SYMI::CStepTokenPtr());
        });
        ASSERT_NE(manager->getHookPosition(), nullptr);
        EXPECT_EQ(CMsgHSCGetHookPosition::getReceiverCount(), 2) << "the test's peer and it";
        // Shutdown runs on the manager's thread and destroys the observer there, so its receiver
        // leaves the channel and only the peer's remains.
        hsc.run([manager] { manager->doShutdown(); });
        EXPECT_EQ(manager->getHookPosition(), nullptr);
        EXPECT_EQ(CMsgHSCGetHookPosition::getReceiverCount(), 1);
        OXF::waitAllIdle();
    }
    delete manager;
    THM::CThreadMGR::deleteInstance();
}

// Without threads of the test's own, so the death tests may fork.
TEST(HSCGlobalTable, IsMadeOnceAndDestroyedOnce)
{
    // No table exists until it is created; the getter gives null and does not create one.
    EXPECT_EQ(HSCKR7::getGlobalTable(), nullptr);
    HSCKR7::createGlobalTable();
    EXPECT_NE(HSCKR7::getGlobalTable(), nullptr);
    // The death happens in a child process. The table made above stays intact here, so the destroy
    // call below still finds it.
    EXPECT_DEATH(HSCKR7::createGlobalTable(), "hook position table made twice");
    HSCKR7::destroyGlobalTable();
    EXPECT_DEATH(HSCKR7::destroyGlobalTable(), "no hook position table to destroy");
}

// The commands as scripts run them, against the stand-in observer.
class HSCCommand : public HSCTest
{
protected:
    void SetUp() override
    {
        // No observer is made, so the peer alone answers. It must be told to, with an angle that
        // cannot be mistaken for a default.
        HSCTest::SetUp();
        m_peer->answer = true;
        m_peer->angle = 77;
    }
    void TearDown() override
    {
        // An executer still there was not ended by the test body. It is terminated on the script's
        // thread before the base class takes the threads and points away.
        if (m_executer != nullptr)
            m_thread->run([this] { m_executer->terminate(); });
        HSCTest::TearDown();
    }
    // Starts the commands as one script that stays when it ends.
    void begin(const std::string& commands, int count)
    {
        m_thread->run([&] {
            m_executer = new CMDI::CCmdExecuter(m_thread->get());
            ASSERT_TRUE(m_executer->loadFromString(script(commands, count)));
            // The false keeps the executer after the last command, so that variables can be read
            // and timers checked until end() is called.
            m_executer->execute(&m_result, false);
        });
        OXF::waitAllIdle();
    }
    void end()
    {
        m_thread->run([this] { m_executer->terminate(); });
        // The pointer is not used after terminate; clearing it also tells TearDown() that nothing
        // is left to end.
        m_executer = nullptr;
        OXF::waitAllIdle();
    }
    double variable(const std::string& name)
    {
        // NaN equals no number, so a variable that was never set fails every comparison. The
        // context is asked for without creating it and may be null.
        double value = std::nan("");
        m_thread->run([&] {
            if (auto* variables = m_executer->getSession().getVariableContext(false))
                variables->getVariable(name, value);
        });
        return value;
    }
    void setVariable(const std::string& name, double value)
    {
        // Set on the script's thread, then waited for, so that a command watching the variable has
        // reacted on return.
        m_thread->run(
            [&] { m_executer->getSession().getVariableContext(true)->setVariable(name, value); });
        OXF::waitAllIdle();
    }
    static std::string toVariable(int32_t timeoutMs)
    {
        return element("CCmdHSCHookPositionToVariable",
                       "<Variable>\"angle\"</Variable><TimeoutMs>" + std::to_string(timeoutMs) +
                           "</TimeoutMs>");
    }
    static std::string permanently(const std::string& polling)
    {
        // The text in quotes is either a number of milliseconds or the name of a variable that
        // holds it.
        return element("CCmdHSCHookPositionToVariablePermanently",
                       "<Variable>\"angle\"</Variable><PollingTimeMs>\"" + polling +
                           "\"</PollingTimeMs>");
    }
    static std::string setter(const std::string& name, double value)
    {
        return element("CCmdSetVariable",
                       "<Name>\"" + name + "\"</Name><Value>" + std::to_string(value) + "</Value>");
    }

    CMDI::CCmdExecuter* m_executer = nullptr;
};

TEST_F(HSCCommand, StartSwitchesTheObservation)
{
    begin(element("CCmdHSCStart", "<Enable>0</Enable>") +
              element("CCmdHSCStart", "<Enable>1</Enable>"),
          2);
    EXPECT_EQ(CLog::take(), "=S");
    // Enable 0 becomes request -1 and Enable 1 becomes request 1, in script order.
    EXPECT_EQ(m_peer->takeRequests(), (std::vector<int32_t>{-1, 1}));
}

TEST_F(HSCCommand, ToVariableTakesTheFirstReportWithinAtLeastOneHundredMilliseconds)
{
    // The peer answers without any virtual time passing, so even a timeout of 0 leaves room for
    // the report.
    begin(toVariable(0), 1);
    EXPECT_EQ(CLog::take(), "=S");
    EXPECT_EQ(variable("angle"), 77.0);
    EXPECT_EQ(m_peer->takeRequests(), std::vector<int32_t>{0});
    end();

    m_peer->answer = false;
    // Both values are raised to 100 ms: nothing has happened at 90 ms, and at 110 ms the command
    // has failed.
    for (const int32_t timeoutMs : {50, 0})
    {
        begin(toVariable(timeoutMs), 1);
        OXF::stepMs(90);
        EXPECT_EQ(CLog::take(), "") << timeoutMs;
        OXF::stepMs(20);
        EXPECT_EQ(CLog::take(), "=F") << timeoutMs;
        end();
    }
    // A negative timeout means no limit; a whole minute passes without an end.
    begin(toVariable(-1), 1);
    OXF::stepMs(60000);
    EXPECT_EQ(CLog::take(), "") << "no time limit";
    // A report somebody else asked for ends it too.
    m_others->run([] {
        CMsgHSCHookPosition::CMsgHSCHookPositionSender sender;
        // The command takes the next report on the channel, whoever sent it, so the silent peer
        // does not matter.
        sender.send(12);
    });
    OXF::waitAllIdle();
    EXPECT_EQ(CLog::take(), "=S");
    EXPECT_EQ(variable("angle"), 12.0);
}

TEST_F(HSCCommand, PermanentlyPollsAtItsPeriodAndOnlyOnce)
{
    // Executed twice (a repeat): the second execution sends nothing.
    begin(element("CCmdRepeat", "<RepeatCount>2</RepeatCount><AbortOnFailure>1</AbortOnFailure>"
                                "<CommandRepeat TYPE=\"CCmdHSCHookPositionToVariablePermanently\">"
                                "<Variable>\"angle\"</Variable><PollingTimeMs>\"200\"</"
                                "PollingTimeMs></CommandRepeat>") +
              CMDITest::step("hold", "W"),
          2);
    // The first request does not wait for the period. Two executions would have left two entries
    // here.
    EXPECT_EQ(m_peer->takeRequests(), std::vector<int32_t>{0}) << "at once, once";
    EXPECT_EQ(variable("angle"), 77.0);
    m_peer->angle = 78;
    // The period is 200 ms: nothing at 190, the next request at 200, and two more in the 400 ms
    // after that.
    OXF::stepMs(190);
    EXPECT_EQ(m_peer->takeRequests(), std::vector<int32_t>{});
    OXF::stepMs(10);
    EXPECT_EQ(m_peer->takeRequests(), std::vector<int32_t>{0});
    EXPECT_EQ(variable("angle"), 78.0);
    OXF::stepMs(400);
    EXPECT_EQ(m_peer->takeRequests().size(), 2u);
    // Terminating the script destroys its commands, and the polling timer must go with them.
    end();
    EXPECT_EQ(MSGI::CMsgTimer::getActiveCount(), 0) << "the polling ends with the command";
}

TEST_F(HSCCommand, APollingVariableSetsThePeriodAgain)
{
    // "period" is no number, so it names a variable, which the first command sets to 200 before
    // the polling command looks it up.
    begin(setter("period", 200) + permanently("period") + CMDITest::step("hold", "W"), 3);
    EXPECT_EQ(m_peer->takeRequests().size(), 1u);
    setVariable("period", 0);
    OXF::stepMs(1000);
    EXPECT_EQ(m_peer->takeRequests().size(), 0u) << "0 stops";
    setVariable("period", 50);
    // The changed variable starts the stopped polling again: 200 ms at a period of 50 give four
    // requests.
    OXF::stepMs(200);
    EXPECT_EQ(m_peer->takeRequests().size(), 4u) << "50 ms";

    CTraceCapture traces;
    // Too long a period arriving while polling runs stops the timer and leaves a trace; the old
    // period is not kept.
    setVariable("period", 1e9);
    EXPECT_EQ(MSGI::CMsgTimer::getActiveCount(), 0);
    EXPECT_NE(traces.take("CCmdHSCHookPositionToVariablePermanently")
                  .find("PollingTimeMs 1000000000 is not below 655360, polling stopped"),
              std::string::npos);
    // NaN compares false with every number, so it is refused by asking whether the period is below
    // the limit, not whether it has reached it.
    setVariable("period", std::nan(""));
    EXPECT_NE(traces.take("CCmdHSCHookPositionToVariablePermanently")
                  .find("PollingTimeMs nan is not below 655360, polling stopped"),
              std::string::npos);
    // A valid value restarts the polling even after two refused ones. 655350 is the last multiple
    // of ten below the limit.
    setVariable("period", 655350);
    EXPECT_EQ(MSGI::CMsgTimer::getActiveCount(), 1) << "the longest period the timer counts";
}

TEST_F(HSCCommand, APeriodTheTimerCannotCountOrNoPeriodFailsNamingIt)
{
    // Above the limit, exactly at it, and a name that no variable has: the limit itself is already
    // refused.
    const std::pair<const char*, const char*> cases[] = {
        {"700000", "PollingTimeMs 700000 is not below 655360"},
        {"655360", "PollingTimeMs 655360 is not below 655360"},
        {"nowhere", "PollingTimeMs-Variable: nowhere not defined!"}};
    for (const auto& [polling, text] : cases)
    {
        CTraceCapture traces;
        begin(permanently(polling), 1);
        EXPECT_EQ(CLog::take(), "=F") << polling;
        EXPECT_NE(traces.take("CCmdHSCHookPositionToVariablePermanently").find(text),
                  std::string::npos)
            << polling;
        EXPECT_EQ(MSGI::CMsgTimer::getActiveCount(), 0);
        // The request goes out before the period is examined, so a command that fails has still
        // asked once.
        EXPECT_EQ(m_peer->takeRequests(), std::vector<int32_t>{0}) << "the first request went";
        end();
    }
}

// The caller of a command run outside a script.
class CCaller : public CMDI::ICmdCB
{
public:
    // The thread is handed over because the command asks its caller for it; the results are logged
    // with the same marks that a script leaves.
    explicit CCaller(OMThread* thread) : m_thread(thread) {}
    OMThread* getThread() override { return m_thread; }
    void cmdFailed() override { CLog::add("=F"); }
    void cmdSuccessful() override { CLog::add("=S"); }

private:
    OMThread* m_thread;
};

// A command destroyed while its session lives on leaves the session's variables: a later
// change of its period variable reaches nobody.
TEST_F(HSCCommand, ACommandDestroyedBeforeItsSessionLeavesNoObserver)
{
    // Session and caller live outside the calls below, so that the command can be deleted while
    // both still exist.
    std::unique_ptr<CMDI::CCmdSession> session;
    std::unique_ptr<CCaller> caller;
    HSCI::CCmdHSCHookPositionToVariablePermanently* command = nullptr;
    m_thread->run([&] {
        session = std::make_unique<CMDI::CCmdSession>(m_thread->get(), nullptr);
        // The variable must be there before the command runs, or the command fails because its
        // period is not defined.
        session->getVariableContext(true)->setVariable("period", 100);
        caller = std::make_unique<CCaller>(m_thread->get());
        command = new HSCI::CCmdHSCHookPositionToVariablePermanently();
        const std::string xml =
            "<OBJECT><CCmdHSCHookPositionToVariablePermanently ID=\"0\"><Variable>\"angle\""
            "</Variable><PollingTimeMs>\"period\"</PollingTimeMs>"
            "</CCmdHSCHookPositionToVariablePermanently></OBJECT>";
        SERI::CStringBufferReader reader(xml.data(), static_cast<int>(xml.size()));
        SERI::CXmlScanner scanner(reader);
        // Consumes the opening OBJECT tag, so that the streamer finds the command's own element
        // next.
        ASSERT_TRUE(scanner.readObjectStart());
        SERI::CXML2ObjStreamer streamer(&reader, nullptr);
        streamer.readComplexType(*command);
        ASSERT_TRUE(streamer.isOk());
        // The session comes first: the command takes its period from the session's variables when
        // it executes.
        command->initialize(session.get());
        command->execute(caller.get());
    });
    OXF::waitAllIdle();
    // Success is reported at once, while the timer goes on polling behind it.
    EXPECT_EQ(CLog::take(), "=S");
    EXPECT_EQ(MSGI::CMsgTimer::getActiveCount(), 1);
    // Deleting the command alone has to stop its timer; the session is still there.
    m_thread->run([&] { delete command; });
    EXPECT_EQ(MSGI::CMsgTimer::getActiveCount(), 0);
    // Drops the requests made so far, so that the count below starts at zero.
    m_peer->takeRequests();
    // A command still listening would start polling at 20 ms and send five requests in the 100 ms
    // that follow.
    m_thread->run([&] { session->getVariableContext(false)->setVariable("period", 20); });
    OXF::stepMs(100);
    EXPECT_EQ(m_peer->takeRequests().size(), 0u);
    // Both were made on the script's thread and are destroyed there.
    m_thread->run([&] {
        caller.reset();
        session.reset();
    });
}

} // namespace HSCHookPosition
