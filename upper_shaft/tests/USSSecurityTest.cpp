// The upper shaft security on its own thread in virtual time, over fake activation inputs and
// clock outputs, with a recording exception manager and one watched working thread. The
// operating system's time stamps follow the virtual clock (10 ms a tick), so the thread watchdog
// judges in the same time as everything else.
//
// The roads are golden tables: a stimulus, then "<security leaf>/<clock>" and the
// USSI::CMsgUSSState values sent since the last line ("uss=1"); the clock is "idle" or "train"
// (arming or retriggering). Stimuli: "key 1"/"key 0" and
// "foot 1"/"foot 0" (the key and foot-control activation inputs), "motor 1"/"motor 0" (the motor
// stop control), each followed by one 20 ms poll period; "set 1"/"set 0" (the drive's
// activation request); "fatal" (the manager's fatal error); "+<ms>" (virtual time). The expected
// lines follow the security's diagram (CUpperShaftSecurity.h) with the record's defaults:
// waitCTL 80 ms, activate 2000 ms, waitRetrigger 500 ms, a retrigger every 20 ms.
#include "io/IOP/CIOPointMGR.h"
#include "io/tests/IOPIFakePoints.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "runtime/SYMI/CStepToken.h"
#include "runtime/THM/CThreadMGR.h"
#include "runtime/THMI/IThreadOwner.h"
#include "runtime/tests/OSSTestClock.h"
#include "scripts/tests/CMDITestSupport.h"
#include "serialisation/EXMI/EExceptionId.h"
#include "serialisation/tests/EXMRecordingManager.h"
#include "upper_shaft/USSI/CMsgUSSSet.h"
#include "upper_shaft/USSI/CMsgUSSState.h"
#include "upper_shaft/USSQD5/CInputPollerContext.h"
#include "upper_shaft/USSQD5/CTriggerMonoFlop.h"
#include "upper_shaft/USSQD5/CUpperShaftSecurity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{

using MSGITest::CTestThread;
using USSQD5::CUpperShaftSecurity;

using OSSTest::CVirtualTimeOSServiceMGR;

class COwner : public THMI::IThreadOwner
{
public:
    COwner(const char* name, unsigned priority) : m_name(name), m_priority(priority) {}
    const char* getName() const override { return m_name; }
    unsigned getPriority() const override { return m_priority; }

private:
    const char* m_name;
    unsigned m_priority;
};

// A clock output: every pulse (its run of 1s closed by a 0) is noted with its tick as
// "<tick> <name>", or "<tick> <name>x<n>" when the run was not ten 1s; a lone 0 as "<name>=0".
class CClock : public IOPITest::CFakeDigitalOutput
{
public:
    explicit CClock(const char* name) : m_name(name) {}
    bool write(uint32_t v) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (v != 0)
        {
            ++m_ones;
            return true;
        }
        if (m_ones == 0)
            m_log.push_back(std::string(m_name) + "=0");
        else
            m_log.push_back(std::to_string(OXF::getTicks()) + " " + m_name +
                            (m_ones == 10 ? "" : "x" + std::to_string(m_ones)));
        m_ones = 0;
        return true;
    }
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_log, {});
    }

private:
    const char* m_name;
    std::mutex m_mutex;
    int m_ones = 0;
    std::vector<std::string> m_log;
};

class CStates : public USSI::CMsgUSSState::CMsgUSSStateReceiver
{
public:
    void receive(const USSI::CMsgUSSState& message) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_text += message.getActive() ? "1" : "0";
    }
    std::string take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_text, {});
    }

private:
    std::mutex m_mutex;
    std::string m_text;
};

// The main drive's side: its activation requests, and a watcher of the security's state.
struct CDrive
{
    USSI::CMsgUSSSet::CMsgUSSSetSender set;
    CStates states;
};

class CStepWatch : public SYMI::IManagerCB
{
public:
    void onDone() override { outcome = "done"; }
    void onFatalError() override { outcome = "failed"; }
    SYMI::CStepTokenPtr token() { return SYMI::CStepTokenPtr(new SYMI::CStepToken(this)); }
    std::atomic<const char*> outcome{""};
};

class USSSecurity : public CMDITest::CMDIFixture
{
protected:
    void SetUp() override
    {
        if (OSSI::IOSServiceMGR::hasInstance())
            OSSI::IOSServiceMGR::deleteInstance();
        OSSI::IOSServiceMGR::setInstance(new CVirtualTimeOSServiceMGR());
        CMDIFixture::SetUp();
        THM::CThreadMGR::createInstance();
        THM::CThreadMGR::getInstance()->registerThreadOwner(&m_watched);
        IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR());
        IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
        points->registerIOPoint(CUpperShaftSecurity::KEY_INPUT, &m_key);
        points->registerIOPoint(CUpperShaftSecurity::FOOT_CONTROL_INPUT, &m_foot);
        points->registerIOPoint(CUpperShaftSecurity::MAIN_MOTOR_INPUT, &m_motor);
        points->registerIOPoint(CUpperShaftSecurity::CTriggerMonoFlop::FLIPFLOP_CLOCK, &m_ff);
        points->registerIOPoint(CUpperShaftSecurity::CTriggerMonoFlop::MONOFLOP_CLOCK, &m_mf);
        m_exm = std::make_unique<EXMTest::CRecordingExm>();
        m_uss = std::make_unique<CTestThread>("USS", 11);
        m_driveThread = std::make_unique<CTestThread>("UMS", 13);
        m_driveThread->run([this] { m_drive = std::make_unique<CDrive>(); });
        makeSecurity();
    }

    void TearDown() override
    {
        dropSecurity();
        m_driveThread->run([this] { m_drive.reset(); });
        m_driveThread.reset();
        m_uss.reset();
        m_exm.reset();
        IOPI::IIOPointMGR::deleteInstance();
        THM::CThreadMGR::getInstance()->unregisterThreadOwner(&m_watched);
        THM::CThreadMGR::deleteInstance();
        CMDIFixture::TearDown();
        OSSI::IOSServiceMGR::deleteInstance();
        OSSI::IOSServiceMGR::setInstance(new OSSWin32::COSServiceMGR());
    }

    // The security made, resolved and initialised on its thread, over inputs at 0.
    void makeSecurity()
    {
        for (IOPITest::CFakeDigitalInput* input : {&m_key, &m_foot, &m_motor})
            input->value = 0;
        // An earlier test of the process may have left the last request true.
        send("set 0");
        m_init.outcome = "";
        m_uss->run([this] {
            m_security = std::make_unique<CUpperShaftSecurity>(m_uss->get());
            m_security->resolveRelations();
            m_security->initialize(m_init.token());
        });
        OXF::waitAllIdle();
        m_initialStates = m_drive->states.take();
    }

    // The watchdog's parasites stopped, the security deleted on its thread.
    void dropSecurity()
    {
        CStepWatch stopped;
        m_uss->run([&] { m_security->prepareTerminate(stopped.token()); });
        OXF::waitAllIdle();
        EXPECT_STREQ(stopped.outcome.load(), "done");
        m_uss->run([this] { m_security.reset(); });
        send("set 0");
    }

    void send(const std::string& stimulus)
    {
        std::istringstream in(stimulus);
        std::string verb;
        int value = 0;
        in >> verb >> value;
        const auto input = [&](IOPITest::CFakeDigitalInput& point) {
            point.value = value;
            OXF::stepMs(USSQD5::CInputPollerContext::POLLING_RATE_MS);
        };
        if (verb == "key")
            input(m_key);
        else if (verb == "foot")
            input(m_foot);
        else if (verb == "motor")
            input(m_motor);
        else if (verb == "set")
            m_driveThread->run([&] { static_cast<void>(m_drive->set.send(value != 0)); });
        else if (verb == "fatal")
            m_uss->run([this] { m_security->onFatalError(); });
        else if (verb[0] == '+')
            OXF::stepMs(static_cast<uint32_t>(std::stoul(verb.substr(1))));
        else
            ADD_FAILURE() << "unknown stimulus " << stimulus;
        OXF::waitAllIdle();
    }

    std::string observe()
    {
        std::string line;
        m_uss->run([&] {
            const bool idle = m_security->getMonoFlop()->isIn("idle");
            line = std::string(m_security->getCurrentStateName()) + (idle ? "/idle" : "/train");
        });
        const std::string states = m_drive->states.take();
        if (!states.empty())
            line += " uss=" + states;
        return line;
    }

    // Runs the table; on a mismatch the whole actual table is printed, ready to compare.
    void play(const std::vector<std::pair<std::string, std::string>>& table)
    {
        std::string actual;
        bool same = true;
        for (const auto& [stimulus, expected] : table)
        {
            send(stimulus);
            const std::string got = observe();
            same = same && got == expected;
            actual += "        {\"" + stimulus + "\", \"" + got + "\"},\n";
        }
        EXPECT_TRUE(same) << "actual table:\n" << actual;
    }

    // Key sense with the motor stop control on: the security is active.
    void activate()
    {
        play({{"motor 1", "inaktiv/idle"},
              {"key 1", "waitCTL/train"},
              {"key 0", "waitCTL/train"},
              {"+80", "activate/train uss=1"}});
    }

    // The pulses since the last call, their ticks counted from the first one.
    std::vector<std::string> train()
    {
        std::vector<std::string> lines;
        for (CClock* clock : {&m_mf, &m_ff})
            for (const std::string& line : clock->take())
                lines.push_back(line);
        std::vector<std::pair<uint64_t, std::string>> pulses;
        for (const std::string& line : lines)
        {
            const auto space = line.find(' ');
            if (space == std::string::npos)
                continue;
            pulses.emplace_back(std::stoull(line.substr(0, space)), line.substr(space + 1));
        }
        std::sort(pulses.begin(), pulses.end());
        std::vector<std::string> out;
        for (const auto& [tick, name] : pulses)
            out.push_back(std::to_string(tick - pulses.front().first) + " " + name);
        return out;
    }

    COwner m_watched{"Watched", 21};
    IOPITest::CFakeDigitalInput m_key;
    IOPITest::CFakeDigitalInput m_foot;
    IOPITest::CFakeDigitalInput m_motor;
    CClock m_ff{"FF"};
    CClock m_mf{"MF"};
    CStepWatch m_init;
    std::unique_ptr<EXMTest::CRecordingExm> m_exm;
    std::unique_ptr<CTestThread> m_uss;
    std::unique_ptr<CTestThread> m_driveThread;
    std::unique_ptr<CDrive> m_drive;
    std::unique_ptr<CUpperShaftSecurity> m_security;
    // What the security announced as it started.
    std::string m_initialStates;
};

TEST_F(USSSecurity, AKeySenseStartsTheClockTrainThatAMissingMotorStopControlEnds)
{
    EXPECT_STREQ(m_init.outcome.load(), "done");
    for (IOPITest::CFakeDigitalInput* input : {&m_key, &m_foot, &m_motor})
        EXPECT_GE(input->activations.load(), 1);
    EXPECT_EQ(m_ff.opens.load(), 1);
    EXPECT_EQ(m_ff.activations.load(), 1);
    EXPECT_EQ(m_mf.opens.load(), 1);
    EXPECT_EQ(m_mf.activations.load(), 1);
    // The initial transition: both clocks low, the monoflop's first; Active false once.
    EXPECT_EQ(m_mf.take(), std::vector<std::string>{"MF=0"});
    EXPECT_EQ(m_ff.take(), std::vector<std::string>{"FF=0"});
    EXPECT_EQ(m_initialStates, "0");
    EXPECT_EQ(observe(), "inaktiv/idle");

    // A monoflop pulse at once, the flip-flop's a 5 ms step (one tick) later, the monoflop's
    // after the second step, then one every 20 ms (two ticks); each pulse ten 1s and a 0. The
    // retrigger timer starts inside a tick, whose count may already take its first tick.
    play({{"key 1", "waitCTL/train"}, {"+60", "waitCTL/train"}});
    const std::vector<std::string> pulses = train();
    ASSERT_GE(pulses.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(pulses.begin(), pulses.begin() + 3),
              (std::vector<std::string>{"0 MF", "1 FF", "2 MF"}));
    const auto tickOf = [&](std::size_t i) { return std::stoi(pulses[i]); };
    EXPECT_TRUE(tickOf(3) == 3 || tickOf(3) == 4) << pulses[3];
    for (std::size_t i = 4; i < pulses.size(); ++i)
        EXPECT_EQ(pulses[i], std::to_string(tickOf(i - 1) + 2) + " MF");

    // The motor stop control still 0 after 80 ms: the train stops and nothing is announced.
    play({{"+40", "inaktiv/idle"}, {"+100", "inaktiv/idle"}});
    m_mf.take();
    send("+100");
    EXPECT_TRUE(m_mf.take().empty());
    EXPECT_TRUE(m_exm->thrown().empty());
}

TEST_F(USSSecurity, TheSecurityStaysActiveWhileAskedForAndFallsBackOnItsTimes)
{
    activate();
    play({
        // Without a request: Active false after 2000 ms; a key sense starts that time again.
        {"+1800", "activate/train"},
        {"key 1", "activate/train"}, // about 1820 ms in: 2000 ms from here
        {"key 0", "activate/train"},
        {"+1900", "activate/train"},
        {"+100", "inaktiv/idle uss=0"},
        // The foot control senses as the key does.
        {"foot 1", "waitCTL/train"},
        {"+80", "activate/train uss=1"},
        // A request holds it however long; its end leaves 500 ms to a new request or key.
        {"set 1", "hold/train"},
        {"foot 0", "hold/train"},
        {"key 1", "hold/train"},
        {"key 0", "hold/train"},
        {"+5000", "hold/train"},
        {"set 0", "waitRetrigger/train"},
        {"+480", "waitRetrigger/train"},
        {"set 1", "hold/train"},
        {"set 0", "waitRetrigger/train"},
        {"key 1", "activate/train"},
        {"key 0", "activate/train"},
        {"set 1", "hold/train"},
        {"set 0", "waitRetrigger/train"},
        {"+490", "waitRetrigger/train"},
        {"+10", "inaktiv/idle uss=0"},
        // Requests outside activate and waitRetrigger change nothing.
        {"set 1", "inaktiv/idle"},
        {"set 0", "inaktiv/idle"},
    });
    EXPECT_TRUE(m_exm->thrown().empty());
}

TEST_F(USSSecurity, TheMotorStopControlFallingEndsEverySubStateAtOnce)
{
    const std::vector<std::vector<std::string>> toSubState = {
        {},
        {"set 1"},
        {"set 1", "set 0"},
    };
    const char* const names[] = {"activate", "hold", "waitRetrigger"};
    for (std::size_t i = 0; i < toSubState.size(); ++i)
    {
        SCOPED_TRACE(names[i]);
        activate();
        for (const std::string& stimulus : toSubState[i])
            send(stimulus);
        EXPECT_EQ(observe(), std::string(names[i]) + "/train");
        play({{"motor 0", "inaktiv/idle uss=0"}, {"set 0", "inaktiv/idle"}});
    }
}

TEST_F(USSSecurity, AFatalErrorEndsTheSecurityForTheRunFromEveryState)
{
    struct SCase
    {
        const char* name;
        std::vector<std::string> toState;
        const char* sent; // the Active values the fatal error sends
    };
    const SCase cases[] = {
        {"inaktiv", {}, ""},
        {"waitCTL", {"key 1"}, ""},
        {"activate", {"motor 1", "key 1", "+80"}, "0"},
        {"hold", {"motor 1", "key 1", "+80", "set 1"}, "0"},
        {"waitRetrigger", {"motor 1", "key 1", "+80", "set 1", "set 0"}, "0"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        dropSecurity();
        makeSecurity();
        for (const std::string& stimulus : c.toState)
            send(stimulus);
        const std::string reached = observe();
        EXPECT_EQ(reached.substr(0, reached.find('/')), c.name);
        send("fatal");
        send("+20"); // a clock still in its arming steps ends when they do
        EXPECT_EQ(observe(), std::string("threadFailed/idle") +
                                 (*c.sent != '\0' ? std::string(" uss=") + c.sent : ""));
        // Nothing arms it again.
        play({{"key 0", "threadFailed/idle"},
              {"motor 1", "threadFailed/idle"},
              {"key 1", "threadFailed/idle"},
              {"set 1", "threadFailed/idle"},
              {"+200", "threadFailed/idle"}});
        send("set 0");
    }
}

TEST_F(USSSecurity, AStopDuringTheStartStepsEndsTheTrainOnceTheStepsAreOver)
{
    CUpperShaftSecurity::CTriggerMonoFlop* clock = m_security->getMonoFlop();
    m_mf.take();
    m_ff.take();
    for (int stepsBeforeStop : {0, 1})
    {
        SCOPED_TRACE(stepsBeforeStop);
        m_uss->run([&] { clock->startTrigger(); });
        OXF::stepTicks(static_cast<uint32_t>(stepsBeforeStop));
        m_uss->run([&] { clock->stopTrigger(); });
        OXF::stepTicks(10);
        std::string state;
        m_uss->run([&] { state = clock->getCurrentStateName(); });
        EXPECT_EQ(state, "idle");
        // The arming steps run out, and no retrigger follows.
        EXPECT_EQ(train(), (std::vector<std::string>{"0 MF", "1 FF"}));
    }
    // A start in the steps withdraws the stop.
    m_uss->run([&] {
        clock->startTrigger();
        clock->stopTrigger();
        clock->startTrigger();
    });
    OXF::stepTicks(10);
    std::string state;
    m_uss->run([&] { state = clock->getCurrentStateName(); });
    EXPECT_EQ(state, "triggerMF");
}

TEST_F(USSSecurity, AThreadHeldPastItsDeadlineStopsTheTrainAndRaisesAnError)
{
    activate();
    send("set 1");
    // The watched thread takes nothing for 300 ms: its parasite's timer (every 50 ms) is
    // overdue once 150 ms have passed without an expiry taken.
    MSGITest::CThreadRunner watched(m_watched.getThread());
    std::atomic<bool> held{false};
    std::thread holder([&] {
        watched.run([&] {
            held = true;
            OXF::delay(300);
        });
    });
    while (!held.load())
        std::this_thread::yield();
    send("+300");
    holder.join();
    // The security itself stays where it is; the monoflop retriggers no more.
    EXPECT_EQ(observe(), "hold/idle");
    EXPECT_EQ(m_exm->thrownWithIds(),
              std::vector<std::string>{std::to_string(EXMI::TAV_ThreadWatchdogDeadlineMissed) +
                                       "/1 A Process has missed its deadline!"});
    train();
    send("+200");
    EXPECT_TRUE(train().empty());

    // A later start from inaktiv forgets the old verdicts before its first pulse.
    play({{"motor 0", "inaktiv/idle uss=0"},
          {"motor 1", "inaktiv/idle"},
          {"key 1", "waitCTL/train"},
          {"+100", "activate/train uss=1"},
          {"+200", "activate/train"}});
    EXPECT_EQ(m_exm->thrown().size(), 1u);
}

} // namespace
