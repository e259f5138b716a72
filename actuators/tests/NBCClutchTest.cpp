// The needle bar clutch on its own thread in virtual time, over a fake magnet output, with
// synthetic window, drive-state and command messages. Each road is a golden table: one line per
// stimulus, the statechart's leaf state after it, then what it did: magnet writes, state reports
// and the speed requests to the drive. The expected lines are derived from the clutch's diagram
// (CNeedleBarClutch.h) with the times of the fixture: switch-on 30 ms, switch-off 50 ms, dwell
// 2000 ms, MaxSpeed 400 rpm; the row of the diagram that makes each line is named beside it.
//
// Stimuli: "enable", "disable", "declutch", "clutch", "command <n>" (a raw Command value),
// "baste on", "baste off", "drive <state>", "enter D"/"enter C" (the forward declutch or clutch
// window entered turning forward), "back D"/"back C" (entered turning backward), "leave D"/
// "leave C", "+<ms>" (virtual time). A line reads "<leaf> [magnet=..] [report=..] [ums=..]":
// magnet writes 1/0, reports 1 (clutched) / 0 (declutched), "max400" a speed limit and "min0" a
// minimum time of 0 for "NBC_DeclutchForward".
#include "actuators/NBCI/CCmdNBCState.h"
#include "actuators/NBCI/CMsgNBCEnableDeclutch.h"
#include "actuators/NBCI/CMsgNBCSetNeedleBarClutch.h"
#include "actuators/NBCI/CMsgNBCStateChanged.h"
#include "actuators/NBCI/NBCIRegistration.h"
#include "actuators/NBCQD6/CMsgNBCSetBastingMagnet.h"
#include "actuators/NBCQD6/CNeedleBarClutch.h"
#include "actuators/NBCQD6/CNeedleBarClutchMGR.h"
#include "actuators/NBCQD6/NBCQD6Events.h"
#include "io/IOP/CIOPointMGR.h"
#include "io/tests/IOPIFakePoints.h"
#include "main_shaft/UMSI/CMsgUMSDriveState.h"
#include "main_shaft/UMSI/CMsgUMSPositionSetMaxSpeed.h"
#include "main_shaft/UMSI/CMsgUMSPositionSetMinWindowTime.h"
#include "main_shaft/UMSI/CMsgUMSPositionWindowReached.h"
#include "persistence/PLAI/IPersistenceMGR.h"
#include "runtime/SYMI/CStepToken.h"
#include "runtime/THM/CThreadMGR.h"
#include "scripts/tests/CMDITestSupport.h"
#include "scripts/tests/CMDITraceCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace NBCClutch
{

using CMDITest::CZoneTraces;
using MSGITest::CTestThread;
using NBCQD6::CNeedleBarClutch;

const char* const DECLUTCH_WINDOW = "NBC_DeclutchForward";
const char* const CLUTCH_WINDOW = "NBC_ClutchForward";

// A text log several threads append to.
class CTextLog
{
public:
    void add(const std::string& item)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_text += (m_text.empty() ? "" : " ") + item;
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

// The magnet: every write logged; deactivate answers as the test sets.
class CMagnet : public IOPITest::CFakeDigitalOutput
{
public:
    bool write(uint32_t v) override
    {
        log.add(std::to_string(v));
        return CFakeDigitalOutput::write(v);
    }
    bool deactivate() override
    {
        ++deactivations;
        return deactivateResult.load();
    }
    CTextLog log;
    std::atomic<bool> deactivateResult{true};
};

// What the drive is asked for "NBC_DeclutchForward".
class CDriveRequests
    : public UMSI::CMsgUMSPositionSetMaxSpeed::CMsgUMSPositionSetMaxSpeedReceiver,
      public UMSI::CMsgUMSPositionSetMinWindowTime::CMsgUMSPositionSetMinWindowTimeReceiver
{
public:
    using UMSI::CMsgUMSPositionSetMaxSpeed::CMsgUMSPositionSetMaxSpeedReceiver::receive;
    using UMSI::CMsgUMSPositionSetMinWindowTime::CMsgUMSPositionSetMinWindowTimeReceiver::receive;
    void receive(const UMSI::CMsgUMSPositionSetMaxSpeed& message) override
    {
        if (message.getWindowName() == DECLUTCH_WINDOW)
            log.add("max" + std::to_string(message.getSpeedRpm()));
    }
    void receive(const UMSI::CMsgUMSPositionSetMinWindowTime& message) override
    {
        if (message.getWindowName() == DECLUTCH_WINDOW)
            log.add("min" + std::to_string(message.getMinTimeUs()));
    }
    CTextLog log;
};

class CReports : public NBCI::CMsgNBCStateChanged::CMsgNBCStateChangedReceiver
{
public:
    void receive(const NBCI::CMsgNBCStateChanged& message) override
    {
        log.add(message.getNeedleBarClutchStateClutched() ? "1" : "0");
    }
    CTextLog log;
};

// The main shaft drive's side: window events and drive states.
struct CShaft
{
    UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedSender windows;
    UMSI::CMsgUMSDriveState::CMsgUMSDriveStateSender drive;
    CDriveRequests requests;
};

// The sewing controller's and a script's side.
struct CController
{
    NBCI::CMsgNBCEnableDeclutch::CMsgNBCEnableDeclutchSender enable;
    NBCI::CMsgNBCSetNeedleBarClutch::CMsgNBCSetNeedleBarClutchSender set;
    NBCQD6::CMsgNBCSetBastingMagnet::CMsgNBCSetBastingMagnetSender basting;
    NBCI::CMsgNBCStateChanged::CMsgNBCStateChangedSender state;
    CReports reports;
};

// The outcome of a phase step: "done", "failed" or "" while it runs.
class CStepWatch : public SYMI::IManagerCB
{
public:
    void onDone() override { outcome = "done"; }
    void onFatalError() override { outcome = "failed"; }
    SYMI::CStepTokenPtr token() { return SYMI::CStepTokenPtr(new SYMI::CStepToken(this)); }
    std::string get() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return outcome;
    }
    void set(const std::string& text)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        outcome = text;
    }

private:
    mutable std::mutex m_mutex;
    std::string outcome;
};

class NBCTest : public CMDITest::CMDIFixture
{
protected:
    void SetUp() override
    {
        CMDIFixture::SetUp();
        NBCI::registerMessageCreators();
        NBCI::registerCommandCreators();
        NBCI::CMsgNBCStateChanged::resetLastMessage();
        IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR());
        IOPI::IIOPointMGR::getInstance()->registerIOPoint(CNeedleBarClutch::MAGNET_NAME, &m_magnet);
        m_nbc = std::make_unique<CTestThread>("NBC", 13);
        m_ums = std::make_unique<CTestThread>("UMS", 13);
        m_others = std::make_unique<CTestThread>("Others", 20);
        m_ums->run([this] { m_shaft = std::make_unique<CShaft>(); });
        m_others->run([this] { m_controller = std::make_unique<CController>(); });
        // The window registry keeps every window's last state for the process: a window
        // entered by an earlier test must not reach this one's clutch as it subscribes.
        send("leave D");
        send("leave C");
        send("drive 1");
    }

    void TearDown() override
    {
        m_nbc->run([this] { m_clutch.reset(); });
        // The drive's last state is the process's: back to standing, as before any report.
        send("drive 0");
        m_ums->run([this] { m_shaft.reset(); });
        m_others->run([this] { m_controller.reset(); });
        m_nbc.reset();
        m_ums.reset();
        m_others.reset();
        IOPI::IIOPointMGR::deleteInstance();
        NBCI::CMsgNBCStateChanged::resetLastMessage();
        CMDIFixture::TearDown();
    }

    // The clutch made, resolved, configured and initialised on its thread.
    void makeClutch()
    {
        m_nbc->run([this] {
            m_clutch = std::make_unique<CNeedleBarClutch>(m_nbc->get());
            ASSERT_TRUE(m_clutch->resolveRelations());
            m_clutch->setTimes(30, 50, 2000, 400);
            m_clutch->initialize(m_init.token());
        });
        OXF::waitAllIdle();
    }

    void send(const std::string& stimulus)
    {
        std::istringstream in(stimulus);
        std::string verb;
        std::string arg;
        in >> verb >> arg;
        const auto controller = [this](const std::function<void(CController&)>& fn) {
            m_others->run([&] { fn(*m_controller); });
        };
        const auto shaft = [this](const std::function<void(CShaft&)>& fn) {
            m_ums->run([&] { fn(*m_shaft); });
        };
        const auto window = [&](bool in, int32_t direction) {
            static const std::string declutchName = DECLUTCH_WINDOW;
            static const std::string clutchName = CLUTCH_WINDOW;
            const std::string* name = arg == "D" ? &declutchName : &clutchName;
            shaft([&](CShaft& s) { s.windows.send(name, in, direction, 0, nullptr, nullptr); });
        };
        using NBCI::CMsgNBCSetNeedleBarClutch;
        if (verb == "enable" || verb == "disable")
            controller([&](CController& c) { c.enable.send(verb == "enable"); });
        else if (verb == "declutch")
            controller(
                [](CController& c) { c.set.send(CMsgNBCSetNeedleBarClutch::eCommand_DoDeclutch); });
        else if (verb == "clutch")
            controller(
                [](CController& c) { c.set.send(CMsgNBCSetNeedleBarClutch::eCommand_DoClutch); });
        else if (verb == "command")
            controller([&](CController& c) {
                c.set.send(static_cast<CMsgNBCSetNeedleBarClutch::ECommand>(std::stoi(arg)));
            });
        else if (verb == "baste")
            controller([&](CController& c) { c.basting.send(arg == "on"); });
        else if (verb == "drive")
            shaft([&](CShaft& s) { s.drive.send(static_cast<int32_t>(std::stoi(arg))); });
        else if (verb == "enter")
            window(true, 1);
        else if (verb == "back")
            window(true, -1);
        else if (verb == "leave")
            window(false, 1);
        else if (verb[0] == '+')
            OXF::stepMs(static_cast<uint32_t>(std::stoul(verb.substr(1))));
        else
            ADD_FAILURE() << "unknown stimulus " << stimulus;
        OXF::waitAllIdle();
    }

    // The leaf state and what happened since the last call.
    std::string observe()
    {
        std::string line;
        m_nbc->run([&] { line = m_clutch ? m_clutch->getCurrentStateName() : "none"; });
        const auto part = [&line](const char* name, const std::string& text) {
            if (!text.empty())
                line += std::string(" ") + name + "=" + text;
        };
        part("magnet", m_magnet.log.take());
        part("report", m_controller->reports.log.take());
        part("ums", m_shaft->requests.log.take());
        return line;
    }

    // Runs the table: stimulus, then the expected line. On a mismatch the whole actual table is
    // printed, ready to be compared.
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

    // Made and initialised; the first clutch window has coupled the needle bar.
    void makeClutched()
    {
        makeClutch();
        ASSERT_EQ(observe(), "idle magnet=0 ums=min0");
        play({{"enter C", "clutching magnet=0"}, {"+50", "clutched report=1"}});
    }

    CMagnet m_magnet;
    CStepWatch m_init;
    std::unique_ptr<CTestThread> m_nbc;
    std::unique_ptr<CTestThread> m_ums;
    std::unique_ptr<CTestThread> m_others;
    std::unique_ptr<CShaft> m_shaft;
    std::unique_ptr<CController> m_controller;
    std::unique_ptr<CNeedleBarClutch> m_clutch;
};

TEST_F(NBCTest, TheCyclesOfTheDiagram)
{
    makeClutch();
    EXPECT_EQ(m_init.get(), "done");
    EXPECT_EQ(m_magnet.opens.load(), 1);
    EXPECT_EQ(m_magnet.activations.load(), 1);
    EXPECT_EQ(observe(), "idle magnet=0 ums=min0") << "initialised: magnet off, windows";
    play({
        // 1. Start: the first clutch window couples.
        {"enter C", "clutching magnet=0"}, // 22
        {"+40", "clutching"},
        {"+10", "clutched report=1"}, // 27; declutching not allowed: windows left
        // 2. Declutch: allowed, commanded, at the declutch window; the drive stops and the
        // magnet is held for the dwell time; a new movement is reported again.
        {"enable", "clutched ums=max400"},
        {"declutch", "triggerDeclutching_idle"}, // 19
        {"enter D", "declutch magnet=1"},        // 4
        {"+20", "declutch"},
        {"+10", "declutched report=0"}, // 15
        {"drive 0", "stopped"},         // 13
        {"+1990", "stopped"},
        {"+10", "currentOff magnet=0"},     // 9
        {"drive 1", "declutched report=0"}, // 18
        // 3. Clutch: from declutched at once (7), from declutch after the window (16, 12) or
        // when the switch-on time runs out first (16, 11).
        {"clutch", "idle report=0"},       // 7: the pending uncoupling once more
        {"enter C", "clutching magnet=0"}, // 22
        {"+50", "clutched report=1"},      // 27; allowed: windows kept
        {"declutch", "triggerDeclutching_idle"},
        {"enter D", "declutch magnet=1"},
        {"clutch", "declutchingDoClutch"}, // 16
        {"enter C", "clutching magnet=0"}, // 12
        {"+50", "clutched report=1"},
        {"declutch", "triggerDeclutching_idle"},
        {"enter D", "declutch magnet=1"},
        {"clutch", "declutchingDoClutch"},
        {"+30", "idle"},                            // 11: uncoupled, not reported
        {"enter C", "clutching magnet=0 report=0"}, // 22 reports it first
        {"+50", "clutched report=1"},
        // 4. A declutch command during clutching waits for the switch-off time.
        {"declutch", "triggerDeclutching_idle"},
        {"clutch", "idle"},                          // 6
        {"enter C", "clutching magnet=0"},           // 22
        {"declutch", "clutchingDoDeclutch"},         // 26
        {"enter D", "clutchingDoDeclutch report=1"}, // 24
        {"+50", "triggerDeclutching_idle report=1"}, // 25: reported on leaving
        {"enter D", "declutch magnet=1"},
    });
}

TEST_F(NBCTest, BastingSwitchesTheMagnetAtOnceFromEachSideWithoutReports)
{
    makeClutched();
    play({
        {"enable", "clutched ums=max400"},
        {"baste on", "declutch magnet=1"},   // 20, windows left
        {"+30", "declutched"},               // 15, no report
        {"baste off", "clutching magnet=0"}, // 3
        {"+50", "clutched"},                 // 27, no report
        {"enter D", "clutched"},             // windows left: nothing comes
        {"leave D", "clutched"},
        {"declutch", "triggerDeclutching_idle ums=max400"},
        {"baste on", "declutch magnet=1"}, // 5
        {"baste off", "clutching magnet=0"},
        {"+50", "clutched"},
        {"declutch", "triggerDeclutching_idle ums=max400"},
        {"clutch", "idle"},
        {"baste off", "clutching magnet=0"}, // 23
        {"baste on", "declutch magnet=1"},   // 20 from clutching
        {"+30", "declutched"},
        {"drive 0", "stopped"}, // 13
        {"+1000", "stopped"},
        {"baste on", "stopped"}, // 8: the dwell time starts again
        {"+1990", "stopped"},
        {"+10", "currentOff magnet=0"},      // 9
        {"baste on", "declutch magnet=1"},   // 17
        {"+30", "stopped"},                  // 15 and 13: the drive stands
        {"baste off", "clutching magnet=0"}, // 3
        {"+50", "clutched"},
        // A set-clutch message ends basting: reports again.
        {"declutch", "triggerDeclutching_idle ums=max400"},
        {"clutch", "idle"},
        {"enter C", "clutching magnet=0"},
        {"+50", "clutched report=1"},
    });
}

TEST_F(NBCTest, WhatChangesNothing)
{
    CZoneTraces traces({"NBCQD6"});
    makeClutched();
    play({
        // Not allowed: a declutch command is dropped without a word.
        {"declutch", "clutched"},
        // A clutch command on the clutch side subscribes the windows, nothing more.
        {"clutch", "clutched ums=min0"},
        // Every declutch window is reported again while coupled (28); backward passes and
        // leaving windows post nothing.
        {"enter D", "clutched report=1"},
        {"enter D", "clutched report=1"},
        {"back D", "clutched"},
        {"leave D", "clutched"},
        // Values no sender of the machine makes (a script can) are ignored with a trace.
        {"command 7", "clutched"},
        {"drive 2", "clutched"},
        {"enable", "clutched ums=max400"},
        {"declutch", "triggerDeclutching_idle"},
        {"back D", "triggerDeclutching_idle"},
        {"leave D", "triggerDeclutching_idle"},
        {"command -1", "triggerDeclutching_idle"},
        {"enter D", "declutch magnet=1"},
        {"back C", "declutch"},
        {"leave C", "declutch"},
        {"declutch", "declutch"},          // already on the declutch side
        {"enter C", "clutching magnet=0"}, // 14
    });
    const std::vector<std::string> expected = {
        "NBCQD6 2 CMsgNBCSetNeedleBarClutch: Command 7 is neither 0 (clutch) nor 1 (declutch): "
        "ignored",
        "NBCQD6 2 CMsgUMSDriveState: State 2 is neither 0 (stopped) nor 1 (moving): ignored",
        "NBCQD6 2 CMsgNBCSetNeedleBarClutch: Command -1 is neither 0 (clutch) nor 1 (declutch): "
        "ignored"};
    EXPECT_EQ(traces.take(), expected);
}

TEST_F(NBCTest, ADeclutchDuringClutchingThenAClutchStillWaitsForTheDeclutchWindow)
{
    makeClutched();
    play({
        {"enable", "clutched ums=max400"},
        {"declutch", "triggerDeclutching_idle"},
        {"clutch", "idle"},
        {"enter C", "clutching magnet=0"},
        {"declutch", "clutchingDoDeclutch"},
        {"clutch", "clutchingDoDeclutch"}, // nobody takes it
        {"+40", "clutchingDoDeclutch"},
        {"+10", "triggerDeclutching_idle report=1"},
    });
}

TEST_F(NBCTest, ADriveStopWhileTheMagnetSwitchesOnIsNoticedOnEnteringDeclutched)
{
    makeClutched();
    play({
        {"enable", "clutched ums=max400"},
        {"declutch", "triggerDeclutching_idle"},
        {"enter D", "declutch magnet=1"},
        {"drive 0", "declutch"},     // dropped
        {"+30", "stopped report=0"}, // declutched reads the drive itself
        {"+1990", "stopped"},
        {"+10", "currentOff magnet=0"},
    });
}

// A pending declutch withdrawn (2) or a clutch command while uncoupled (7) reaches idle with the
// magnet on; over a standing shaft it goes off after the dwell time, as on the declutch side.
TEST_F(NBCTest, AMagnetLeftOnInIdleGoesOffAfterTheDwellTimeOverAStandingShaft)
{
    makeClutched();
    play({
        {"enable", "clutched ums=max400"},
        {"declutch", "triggerDeclutching_idle"},
        {"enter D", "declutch magnet=1"},
        {"leave D", "declutch"},
        {"drive 0", "declutch"},
        {"disable", "idle ums=min0"}, // 2
        {"+1990", "idle"},
        {"+10", "idle magnet=0"},
        {"+3000", "idle"},
        {"enter C", "clutching magnet=0"},
        {"+50", "clutched report=1"},
        // Row 7 with the shaft turning: held while it turns, the dwell time runs from the stop
        // and a movement before its end holds the magnet again.
        {"drive 1", "clutched"},
        {"enable", "clutched ums=max400"},
        {"declutch", "triggerDeclutching_idle"},
        {"enter D", "declutch magnet=1"},
        {"+30", "declutched report=0"},
        {"clutch", "idle report=0"}, // 7
        {"+5000", "idle"},
        {"drive 0", "idle"},
        {"+1000", "idle"},
        {"drive 1", "idle"},
        {"+5000", "idle"},
        {"drive 0", "idle"},
        {"+2000", "idle magnet=0"},
        // A pending declutch keeps the same limit.
        {"drive 1", "idle"},
        {"declutch", "triggerDeclutching_idle"},
        {"enter D", "declutch magnet=1"},
        {"clutch", "declutchingDoClutch"},
        {"+30", "idle"}, // 11
        {"declutch", "triggerDeclutching_idle"},
        {"drive 0", "triggerDeclutching_idle"},
        {"+2000", "triggerDeclutching_idle magnet=0"},
    });
}

// Two withdrawals while the first one's event waits in the queue post one event.
TEST_F(NBCTest, TwoWithdrawalsInARowPostOneEvent)
{
    makeClutched();
    send("enable");
    send("declutch");
    observe();
    std::promise<void> gate;
    std::shared_future<void> opened = gate.get_future().share();
    m_nbc->post([opened] { opened.wait(); });
    m_others->run([this] {
        m_controller->enable.send(false);
        m_controller->enable.send(false);
    });
    std::atomic<int> queued{-1};
    m_nbc->post([&queued] { queued = NBCQD6::evNBCDeclutchIsDisabled::getNrOfInstances(); });
    gate.set_value();
    OXF::waitAllIdle();
    EXPECT_EQ(queued.load(), 1);
    EXPECT_EQ(observe(), "idle ums=min0 min0");
}

TEST_F(NBCTest, DeInitSwitchesTheMagnetOffAndReleasesItBeforeTheStepCompletes)
{
    makeClutched();
    play({{"enable", "clutched ums=max400"},
          {"declutch", "triggerDeclutching_idle"},
          {"enter D", "declutch magnet=1"}});
    CStepWatch step;
    m_nbc->run([&] {
        m_clutch->deInit(step.token());
        EXPECT_EQ(step.get(), "") << "held by the event";
    });
    OXF::waitAllIdle();
    EXPECT_EQ(step.get(), "done");
    EXPECT_EQ(observe(), "deInitialized magnet=0");
    EXPECT_EQ(m_magnet.deactivations.load(), 1);
    play({{"enter C", "deInitialized"}, {"baste on", "deInitialized"}, {"+100", "deInitialized"}});

    // A second one is dropped; its token is released unchanged.
    CStepWatch again;
    m_nbc->run([&] { m_clutch->deInit(again.token()); });
    OXF::waitAllIdle();
    EXPECT_EQ(again.get(), "done");
    EXPECT_EQ(m_magnet.deactivations.load(), 1);
}

TEST_F(NBCTest, AMagnetThatCannotBeReleasedFailsTheStep)
{
    makeClutched();
    m_magnet.deactivateResult = false;
    CStepWatch step;
    m_nbc->run([&] { m_clutch->deInit(step.token()); });
    OXF::waitAllIdle();
    EXPECT_EQ(step.get(), "failed");
    EXPECT_EQ(observe(), "deInitialized magnet=0");
}

// A full queue: an internal event is traced by name and dropped; the de-initialisation switches
// the magnet off and releases it at once.
TEST_F(NBCTest, EventsTheQueueRefusesAreTracedAndDeInitActsAtOnce)
{
    CZoneTraces traces({"NBCQD6"});
    makeClutched();
    play({{"enable", "clutched ums=max400"},
          {"declutch", "triggerDeclutching_idle"},
          {"enter D", "declutch magnet=1"}});
    std::promise<void> gate;
    std::shared_future<void> opened = gate.get_future().share();
    std::promise<void> entered;
    m_nbc->post([opened, &entered] {
        entered.set_value();
        opened.wait();
    });
    // The thread holds the gate and has taken it off its queue: events that no state takes now
    // fill the queue.
    entered.get_future().wait();
    while (m_clutch->OMReactive::send(new NBCQD6::evNBCOnNeedleBarClutchStateClutched()))
    {
    }
    // A drive report handled here, as if on the clutch's thread.
    const UMSI::CMsgUMSDriveState moving(1);
    m_clutch->receive(moving);
    CStepWatch step;
    m_clutch->deInit(step.token());
    EXPECT_EQ(step.get(), "done");
    EXPECT_EQ(m_magnet.log.take(), "0");
    EXPECT_EQ(m_magnet.deactivations.load(), 1);
    gate.set_value();
    OXF::waitAllIdle();
    const std::vector<std::string> expected = {
        "NBCQD6 2 evNBCMainDriveMoved refused by the event queue: dropped",
        "NBCQD6 2 evNBCDeInit refused by the event queue: magnet released at once"};
    EXPECT_EQ(traces.take(), expected);
}

TEST_F(NBCTest, AMissingOrWrongMagnetFailsTheRelationsNamingThePoint)
{
    CZoneTraces traces({"NBCQD6"});
    IOPITest::CFakeDigitalInput wrongKind;
    m_nbc->run([&] {
        CNeedleBarClutch clutch(m_nbc->get());
        IOPI::IIOPointMGR::getInstance()->unregisterIOPoint(CNeedleBarClutch::MAGNET_NAME);
        EXPECT_FALSE(clutch.resolveRelations());
        IOPI::IIOPointMGR::getInstance()->registerIOPoint(CNeedleBarClutch::MAGNET_NAME,
                                                          &wrongKind);
        EXPECT_FALSE(clutch.resolveRelations());
        IOPI::IIOPointMGR::getInstance()->unregisterIOPoint(CNeedleBarClutch::MAGNET_NAME);
    });
    const std::vector<std::string> expected = {
        "NBCQD6 2 NBCQD6_CNeedleBarClutch: \"doNbcMagnet\" is missing",
        "NBCQD6 2 NBCQD6_CNeedleBarClutch: \"doNbcMagnet\" is not a digital output"};
    EXPECT_EQ(traces.take(), expected);
}

TEST_F(NBCTest, AMagnetThatCannotBeOpenedFailsTheInitialisationAndSubscribesNothing)
{
    m_magnet.openResult = false;
    makeClutch();
    EXPECT_EQ(m_init.get(), "failed");
    EXPECT_EQ(observe(), "idle magnet=0");
    play({{"enter C", "idle"}});
}

// The state command as a script runs it.
class NBCStateCommand : public NBCTest
{
protected:
    void check(bool clutched, int32_t timeoutMs)
    {
        ASSERT_NE(nullptr, start(CMDITest::script(
                               CMDITest::element("CCmdNBCState",
                                                 "<Clutched>" + std::to_string(clutched) +
                                                     "</Clutched><TimeoutMs>" +
                                                     std::to_string(timeoutMs) + "</TimeoutMs>"),
                               1)));
        OXF::waitAllIdle();
    }
    void report(bool clutched)
    {
        m_others->run([&] { m_controller->state.send(clutched); });
        OXF::waitAllIdle();
    }
};

TEST_F(NBCStateCommand, WaitsForTheReportedStateWithinItsTimeout)
{
    // No report yet counts as coupled.
    check(true, 0);
    EXPECT_EQ(CMDITest::CLog::take(), "=S");
    check(false, 0);
    EXPECT_EQ(CMDITest::CLog::take(), "=F");
    EXPECT_EQ(NBCI::CMsgNBCStateChanged::getReceiverCount(), 1) << "only the test's probe";

    // Waits without a limit; a wrong state leaves it waiting.
    check(false, -1);
    EXPECT_EQ(NBCI::CMsgNBCStateChanged::getReceiverCount(), 2);
    OXF::stepMs(10000);
    report(true);
    EXPECT_EQ(CMDITest::CLog::take(), "");
    report(false);
    EXPECT_EQ(CMDITest::CLog::take(), "=S");
    EXPECT_EQ(NBCI::CMsgNBCStateChanged::getReceiverCount(), 1) << "listens only while waiting";

    // The last report decides at once.
    check(false, 0);
    EXPECT_EQ(CMDITest::CLog::take(), "=S");

    // Within the time, then a report too late.
    check(true, 200);
    OXF::stepMs(190);
    EXPECT_EQ(CMDITest::CLog::take(), "");
    OXF::stepMs(20);
    EXPECT_EQ(CMDITest::CLog::take(), "=F");
    report(true);
    EXPECT_EQ(CMDITest::CLog::take(), "") << "the command has ended";
    EXPECT_EQ(NBCI::CMsgNBCStateChanged::getReceiverCount(), 1);
}

// The manager on the working thread the thread manager gives it, without the rest of the
// machine.
class NBCManager : public NBCTest
{
protected:
    void SetUp() override
    {
        NBCTest::SetUp();
        THM::CThreadMGR::createInstance();
        m_manager = new NBCQD6::CNeedleBarClutchMGR();
        SYMI::registerThreadOwner(m_manager);
        m_runner = std::make_unique<MSGITest::CThreadRunner>(m_manager->getThread());
    }
    void TearDown() override
    {
        onManager([this] { m_manager->doTerminate(); });
        OXF::waitAllIdle();
        m_runner.reset();
        delete m_manager;
        THM::CThreadMGR::deleteInstance();
        NBCTest::TearDown();
    }
    void onManager(std::function<void()> fn) { m_runner->run(std::move(fn)); }

    NBCQD6::CNeedleBarClutchMGR* m_manager = nullptr;
    std::unique_ptr<MSGITest::CThreadRunner> m_runner;
};

TEST_F(NBCManager, OwnsTheStatechartFromCreateToTerminate)
{
    EXPECT_EQ(m_manager->getName(), std::string("NBC"));
    EXPECT_EQ(m_manager->getPriority(), 13u);
    EXPECT_EQ(m_manager->getNeedleBarClutch(), nullptr);
    onManager([this] { m_manager->doCreateSubSystem(); });
    ASSERT_NE(m_manager->getNeedleBarClutch(), nullptr);
    EXPECT_EQ(m_manager->getStatechart()->getThread(), m_manager->getThread());
    EXPECT_EQ(NBCI::CMsgNBCSetNeedleBarClutch::getReceiverCount(), 1) << "the clutch is present";

    // Without a persistence manager the relations fail, though the statechart found its magnet:
    // it opens it on initialising.
    ASSERT_EQ(PLAI::IPersistenceMGR::getInstance(), nullptr);
    bool resolved = true;
    onManager([&] { resolved = m_manager->doResolveRelations(); });
    EXPECT_FALSE(resolved);
    CStepWatch init;
    onManager([&] { m_manager->doInitialize(init.token()); });
    OXF::waitAllIdle();
    EXPECT_EQ(init.get(), "done");
    EXPECT_EQ(m_magnet.opens.load(), 1);

    // The terminate preparation completes once the statechart has taken its event.
    CStepWatch prepare;
    onManager([&] {
        m_manager->doPrepareTerminate(prepare.token());
        EXPECT_EQ(prepare.get(), "");
    });
    OXF::waitAllIdle();
    EXPECT_EQ(prepare.get(), "done");
    EXPECT_EQ(m_magnet.deactivations.load(), 1);
    onManager([this] { m_manager->doTerminate(); });
    EXPECT_EQ(m_manager->getNeedleBarClutch(), nullptr);
    EXPECT_EQ(NBCI::CMsgNBCSetNeedleBarClutch::getReceiverCount(), 0);
}

} // namespace NBCClutch
