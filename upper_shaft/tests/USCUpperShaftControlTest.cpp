// The sewing upper shaft control on its thread "SWC" in virtual time, made through its manager,
// against a recording peer on another thread that plays the foot control, the main shaft drive,
// the condition checker and the parameter owners, and a recording callback. The shipped
// configuration (MinMSSSpeed 5, PosSpeed 25, FadingSpeed 60) and set "USC"
// (SEW_NEEDLE_STOP_POSITION_IS_UP true) are in an in-memory persistence manager; SEW_MAX_SPEED is
// published as 1000.
//
// The scenarios follow the fixture's table form (USCControlTestSupport.h). Each expected line is
// derived from the control's diagram (CUpperShaftControlSWC.h) and the base's move table
// (CUpperShaftControl.h); the speed at pedal Value V is (max - 5) x V / 100 + 5, so 502 at V 50
// with max 1000.
#include "upper_shaft/USC/CUpperShaftControlSWC.h"
#include "upper_shaft/tests/USCControlTestSupport.h"

namespace USCControl
{

using USC::CUpperShaftControlSWC;

class USCUpperShaftControl : public USCControlFixture
{
protected:
    // From creation to resting in stop after the foot control's rest report.
    void toStop()
    {
        ASSERT_EQ(create(), "Init: leds disabled, mss 7@0, leds disabled");
        playSteps({{"set 0 0", "stopZero: leds enabled, mss 0@set"}});
    }

    // On to sewing at Value 50.
    void toSpeed()
    {
        toStop();
        playSteps({{"set 1 50", "checkStartConditions: mss 1@set, ignore SWC_SewingMode, leds "
                                "running, check SWC_SewingMode"},
                   {"cond SWC_SewingMode 1", "speed: assert SWC_SewingMode, move - d1 r1 v502"}});
    }
};

TEST_F(USCUpperShaftControl, ThePedalRunsTheShaftAtItsSpeedAndReleaseStopsInTheParametersWindow)
{
    ASSERT_EQ(create(), "Init: leds disabled, mss 7@0, leds disabled");
    playSteps({
        // Before the foot control's rest report a press is dropped.
        {"set 1 50", "Init: -"},
        {"set 0 0", "stopZero: leds enabled, mss 0@set"},
        // A pedal change at rest is dropped.
        {"set 3 60", "stopZero: -"},
        {"set 1 50", "checkStartConditions: mss 1@set, ignore SWC_SewingMode, leds running, check "
                     "SWC_SewingMode"},
        {"cond SWC_SewingMode 1", "speed: assert SWC_SewingMode, move - d1 r1 v502"},
        {"result 1 0", "speed: -"},
        // A new pedal position: Rotations 1 at (1000 - 5) x 100 / 100 + 5.
        {"set 3 100", "speed: move - d1 r1 v1000"},
        // A speed parameter: Rotations 0 at the new maximum 800.
        {"param SEW_SPEED_LIMIT 800", "speed: move - d1 r0 v800"},
        {"set 0 0", "posMSS: move USC_NeedleStopTop d1 r1 v25"},
        // Pressed again before the stop: back to speed without a condition check.
        {"set 3 50", "speed: move - d1 r1 v402"},
        {"set 0 0", "posMSS: move USC_NeedleStopTop d1 r1 v25"},
        {"result 0 0", "stopNoZero: ignore SWC_SewingMode, mss 8@set, leds enabled"},
    });
    EXPECT_EQ(m_callback.lines.take(), (std::vector<std::string>{"started", "stopped 0"}));
}

TEST_F(USCUpperShaftControl, AStopRequestMovesToItsWindowAndAnswersStateZero)
{
    toSpeed();
    playSteps({
        {"stopBottom", "posSWC: move USC_NeedleStopBottom d1 r1 v25"},
        // Dropped in posSWC: the window changes, the move does not.
        {"stopTop", "posSWC: -"},
        {"result 0 0", "stopZero: ignore SWC_SewingMode, leds enabled, mss 0@set"},
        // At rest the operation is dropped too.
        {"stopPosition", "stopZero: -"},
    });
    EXPECT_EQ(needleStopWindow(), "USC_NeedleStopTop");
}

TEST_F(USCUpperShaftControl, StartConditionsFailedOrAReleaseBeforeTheyAnswerReturnToStop)
{
    toStop();
    playSteps({
        {"set 1 50", "checkStartConditions: mss 1@set, ignore SWC_SewingMode, leds running, "
                     "check SWC_SewingMode"},
        // The start and the running set are one: the second failure meets stop and is dropped.
        {"cond SWC_SewingMode 0", "stopZero: ignore SWC_SewingMode, leds enabled, mss 0@set"},
        {"set 2 50", "checkStartConditions: mss 1@set, ignore SWC_SewingMode, leds running, "
                     "check SWC_SewingMode"},
        {"set 0 0", "stopZero: ignore SWC_SewingMode, leds enabled, mss 0@set"},
        // A result of an old check after the stop changes nothing.
        {"cond SWC_SewingMode 1", "stopZero: -"},
    });
}

TEST_F(USCUpperShaftControl, TheStartScriptRunsBeforeTheCheckAndTheStopScriptAtEveryStop)
{
    // The start script takes 100 ms, the stop script fails at once: both lead on.
    scriptArchive(
        {{"_action_startusc.xml", CMDITest::script(CMDITest::wait(100), 1)},
         {"_action_stopusc.xml", CMDITest::script(CMDITest::element("CCmdFail", ""), 1)}});
    toStop();
    playSteps({
        {"set 1 50", "runScript: mss 1@set, ignore SWC_SewingMode, leds running"},
        {"wait 50", "runScript: -"},
        {"wait 60", "checkStartConditions: check SWC_SewingMode"},
        {"set 0 0", "stopZero: ignore SWC_SewingMode, leds enabled, mss 0@set"},
        // Run again after its end.
        {"set 1 50", "runScript: mss 1@set, ignore SWC_SewingMode, leds running"},
        {"wait 110", "checkStartConditions: check SWC_SewingMode"},
    });
}

TEST_F(USCUpperShaftControl, AViolatedRunningConditionSoftStopsThenMovesTheNeedleUpSlowly)
{
    toSpeed();
    playSteps({
        {"result 1 0", "speed: -"},
        // Failed twice (start and running set are one): the second is consumed.
        {"cond SWC_SewingMode 0", "posCondFailed: move USCT_BigWindow d0 r0 v25"},
        {"cond SWC_SewingMode 0", "posCondFailed: -"},
        {"result 0 5", "waitCond: -"},
        {"wait 490", "waitCond: -"},
        {"wait 10", "posCond: move USC_NeedleStopTop d0 r0 v55"},
        {"result 0 0", "stopZero: ignore SWC_SewingMode, leds enabled, mss 0@set"},
    });
    EXPECT_EQ(m_callback.lines.take(),
              (std::vector<std::string>{"started", "stopped 1", "stopped 0"}));
}

TEST_F(USCUpperShaftControl, ControlLostIsHeldUntilAMoveEnds)
{
    toSpeed();
    playSteps({
        {"result -1 3", "controlLost: ignore SWC_SewingMode"},
        {"set 0 0", "controlLost: -"},
        {"cond SWC_SewingMode 0", "controlLost: -"},
        {"result 0 0", "stopZero: leds enabled, mss 0@set"},
    });
}

// Inside "USC_Kickback" the needle is down: the kickback conditions are checked first and the
// move goes to the top; outside the needle is up and the move goes to the bottom at once.
TEST_F(USCUpperShaftControl, KickbackWithTheNeedleDownChecksItsConditionsFirst)
{
    toStop();
    playSteps({
        {"set 6 1", "waitPos: leds running"},
        {"window 1", "checkKickbackConditions: check USC_Kickback"},
        // The check is stopped: a later report is not the kickback's.
        {"window 0", "checkKickbackConditions: -"},
        {"cond USC_Kickback 1", "waitEnd: move USC_NeedleStopTop d1 r0 v25, leds running"},
        {"set 6 0", "waitEnd: -"},
        {"result 0 0", "stopZero: leds enabled, mss 0@set"},
        {"set 6 1", "waitPos: leds running"},
        {"window 1", "checkKickbackConditions: check USC_Kickback"},
        {"cond USC_Kickback 0", "stopZero: leds enabled, mss 0@set"},
    });
}

TEST_F(USCUpperShaftControl, AHeldKickbackWithTheNeedleUpEndsWithItsTime)
{
    toStop();
    playSteps({
        {"set 6 1", "waitPos: leds running"},
        {"window 0", "waitEnd: move USC_NeedleStopBottom d1 r0 v25, leds running"},
        // Still held (the last set is 6 with Value 1): the move's end waits for waitEnd.
        {"result 0 0", "waitEnd: -"},
        {"wait 490", "waitEnd: -"},
        {"wait 10", "stopZero: mss 0@set, leds enabled, leds enabled, mss 0@set"},
        // A kickback end, a pedal change and an abort at rest have no effect.
        {"set 6 0", "stopZero: -"},
        {"set -1 0", "stopZero: -"},
    });
}

TEST_F(USCUpperShaftControl, AnAbortBeforeTheRestReportEndsTheControlsUse)
{
    ASSERT_EQ(create(), "Init: leds disabled, mss 7@0, leds disabled");
    playSteps({
        {"set -1 0", "MSSFailed: -"},
        {"set 0 0", "MSSFailed: -"},
        {"set 1 50", "MSSFailed: -"},
    });
}

TEST_F(USCUpperShaftControl, FadingLimitsTheSpeedAcrossSetMaxSpeedUntilCancelled)
{
    toSpeed();
    playSteps({
        {"fading", "speed: move - d1 r0 v60"},
        {"maxSpeed 300", "speed: move - d1 r0 v60"},
        {"cancelFading", "speed: move - d1 r0 v300"},
        {"maxSpeed 2147483647", "speed: move - d1 r0 v502"},
    });
}

TEST_F(USCUpperShaftControl, TheToggleFlipsTheNeedleStopPositionWhileSewing)
{
    toSpeed();
    playSteps({
        {"toggle", "speed: change IS_UP=0"},
        {"set 0 0", "posMSS: move USC_NeedleStopBottom d1 r1 v25"},
        {"toggle", "posMSS: change IS_UP=1"},
        {"stopPosition", "posMSS: -"},
    });
    EXPECT_EQ(needleStopWindow(), "USC_NeedleStopTop");
    // Every change is stored.
    int stores = 0;
    m_swc->run([&] { stores = m_persistence.stores; });
    EXPECT_GE(stores, 2);
}

TEST_F(USCUpperShaftControl, WithoutSpeedParametersTheStartIsRefused)
{
    toStop();
    PARI::CMsgPARParameterChanged::forgetLastParameters();
    CMDITest::CZoneTraces traces({"USC"}, TCSI::eError);
    playSteps({
        {"set 1 50", "checkStartConditions: mss 1@set, ignore SWC_SewingMode, leds running, "
                     "check SWC_SewingMode"},
        {"cond SWC_SewingMode 1",
         "stopZero: assert SWC_SewingMode, ignore SWC_SewingMode, leds enabled, mss 0@set"},
    });
    const std::vector<std::string> lines = traces.take();
    ASSERT_EQ(lines.size(), 1u);
    for (const char* key :
         {"SEW_MAX_SPEED", "SEW_SPEED_LIMIT", "TAV_SPEED_LIMIT", "TAV_PRESSER_FOOT_SPEED_MAX"})
        EXPECT_NE(lines[0].find(key), std::string::npos) << key;
}

TEST_F(USCUpperShaftControl, ASetMessageWithAnUnknownStateIsDroppedWithATrace)
{
    toStop();
    CMDITest::CZoneTraces traces({"USC"}, TCSI::eError);
    playSteps({{"set 4 0", "stopZero: -"},
               {"set 1 50", "checkStartConditions: mss 1@set, "
                            "ignore SWC_SewingMode, leds running, "
                            "check SWC_SewingMode"}});
    const std::vector<std::string> lines = traces.take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("State 4"), std::string::npos) << lines[0];
}

TEST_F(USCUpperShaftControl, StartLockAndReleaseTellTheDriveAndTheFootControl)
{
    toStop();
    onControl([](CUpperShaftControl& c) { c.disableStart(); });
    OXF::waitAllIdle();
    EXPECT_EQ(joined(m_peer->lines.take()), "lock 1, leds disabled");
    m_swc->run([this] { m_manager->release(m_swc->get()); });
    OXF::waitAllIdle();
    // Destroyed with the start locked: the lock goes, and the foot control hears State 5.
    EXPECT_EQ(joined(m_peer->lines.take()),
              "lock 0, leds disabled, mss 5@set, ignore SWC_SewingMode");
    // A new control of the same manager shares the set and answers afresh.
    EXPECT_EQ(create(), "Init: leds disabled, mss 7@0, leds disabled");
}

TEST(USCFootControlSpeed, ThePedalValueScalesBetweenMinimumAndMaximum)
{
    struct Row
    {
        uint32_t maximum, minimum, value, speed;
    };
    for (const Row& row : std::vector<Row>{{1000, 5, 50, 502},
                                           {1000, 5, 0, 5},
                                           {1000, 5, 100, 1000},
                                           {2147483647u, 5, 100, 2147483647u},
                                           {3, 5, 50, 3}})
        EXPECT_EQ(CUpperShaftControl::footControlSpeed(row.maximum, row.minimum, row.value),
                  row.speed)
            << row.maximum << " " << row.minimum << " " << row.value;
}

} // namespace USCControl

namespace USCControl
{

TEST_F(USCUpperShaftControl, MisusingTheManagerEndsTheProcess)
{
    EXPECT_DEATH(m_manager->create(5, m_swc->get()), "no upper shaft control of type 5");
    EXPECT_DEATH(m_manager->create(1, 2, 3), "no creation with three arguments");
    create();
    EXPECT_DEATH(m_manager->create(m_swc->get()), "a second upper shaft control");
    EXPECT_DEATH(m_manager->release(m_peerThread->get()), "released by another thread");
    EXPECT_DEATH(m_control->stopAtNeedleTop(true), "no soft stop in sewing");
    EXPECT_DEATH(m_control->resumeSoftStop(), "not supported in sewing");
    EXPECT_DEATH(USCI::IUpperShaftControlMGR::setInstance(nullptr), "manager != nullptr");
}

TEST_F(USCUpperShaftControl, TheStartUpRegistersOneManagerAtATime)
{
    USCI::IUpperShaftControlMGR::setInstance(new USC::CUpperShaftControlMGR());
    EXPECT_DEATH(USCI::IUpperShaftControlMGR::setInstance(m_manager.get()),
                 "second manager of one interface");
    USCI::IUpperShaftControlMGR::deleteInstance();
    EXPECT_EQ(USCI::IUpperShaftControlMGR::getInstance(), nullptr);
}

} // namespace USCControl

namespace USCControl
{

// The base alone: a variant that records the drive-result operations and the speed change.
class CRecordingControl : public CUpperShaftControl
{
public:
    CRecordingControl(OMThread* thread, std::unique_ptr<PARI::CPublicParamSetPacker>& set)
        : CUpperShaftControl(set)
    {
        makeParts(thread);
    }
    void cancelFading() override {}
    void resumeSoftStop() override {}
    void startFading() override {}
    void stopAtNeedleBottom(bool) override {}
    void stopAtNeedleStopPosition(bool) override {}
    void stopAtNeedleTop(bool) override {}
    uint32_t getMaxSpeed() const override { return 1000; }
    void toChangeMaxSpeed() override { events.add("change"); }
    void toUMSResultStop() override { events.add("stop"); }
    void toUMSResultSoftStop() override { events.add("soft"); }
    void toUMSControlLost() override { events.add("lost"); }
    CLines events;
};

class USCBase : public USCUpperShaftControl
{
protected:
    void makeControl()
    {
        m_swc->run([this] {
            m_base = std::make_unique<CRecordingControl>(m_swc->get(), m_set);
            m_base->setStartedCallback(&m_callback);
            m_base->setStoppedCallback(&m_callback);
        });
        OXF::waitAllIdle();
        m_peer->lines.take();
    }
    void TearDown() override
    {
        m_swc->run([this] {
            m_base.reset();
            m_set.reset();
        });
        USCUpperShaftControl::TearDown();
    }
    void result(int32_t offset, int32_t state, int32_t reason)
    {
        onPeer([&](CPeer& p) {
            p.results.send(static_cast<int32_t>(p.lastMove.load()) + offset, state, 0u, reason);
        });
        OXF::waitAllIdle();
    }

    std::unique_ptr<PARI::CPublicParamSetPacker> m_set;
    std::unique_ptr<CRecordingControl> m_base;
};

// Only the tracked move's results and a later move's normal end reach the statechart; the
// observer turns them into the callbacks (here from run, where a start was reported first).
TEST_F(USCBase, DriveResultsAreRoutedByTheirSerialNumber)
{
    makeControl();
    struct Row
    {
        const char* id; // tracked, later (+1) or older (-1)
        int32_t state, reason;
        const char* event;    // what the statechart gets
        const char* callback; // what the callback gets
    };
    const std::map<std::string, int32_t> offsets = {{"tracked", 0}, {"later", 1}, {"older", -1}};
    for (const Row& row : std::vector<Row>{{"tracked", -1, 3, "lost", "-"},
                                           {"tracked", -1, 0, "stop", "stopped 0"},
                                           {"tracked", 0, 5, "soft", "stopped 1"},
                                           {"tracked", 0, 0, "stop", "stopped 0"},
                                           {"tracked", 1, 0, "-", "-"},
                                           {"tracked", 2, 0, "-", "-"},
                                           {"later", 0, 0, "stop", "stopped 0"},
                                           {"later", 0, 5, "-", "-"},
                                           {"later", -1, 0, "-", "-"},
                                           {"older", 0, 0, "-", "-"}})
    {
        m_swc->run([this] { m_base->moveToBigWindow(); });
        OXF::waitAllIdle();
        result(0, 1, 0);
        m_base->events.take();
        m_callback.lines.take();
        result(offsets.at(row.id), row.state, row.reason);
        const std::string where = std::string(row.id) + " " + std::to_string(row.state) + "/" +
                                  std::to_string(row.reason);
        EXPECT_EQ(joined(m_base->events.take()), row.event) << where;
        EXPECT_EQ(joined(m_callback.lines.take()), row.callback) << where;
    }
}

// The base's limit: lowered to the parameters' maximum (1000 here); a change matters when the
// commanded speed is above the new limit or the pedal's speed (5 at Value 0) above the old one.
TEST_F(USCBase, TheBaseSpeedLimitReRunsTheShaftOnlyWhenTheChangeMatters)
{
    makeControl();
    const auto limit = [this](uint32_t value) {
        m_swc->run([&] { m_base->setSpeedLimit(value); });
        return joined(m_base->events.take()) + " limit " + std::to_string(m_base->getSpeedLimit());
    };
    EXPECT_EQ(limit(300), "- limit 300");
    m_swc->run([this] { m_base->runWithFootControl(1); });
    EXPECT_EQ(m_base->getCommandedSpeed(), 5u);
    EXPECT_EQ(limit(3), "change limit 3");
    EXPECT_EQ(limit(2000), "change limit 1000");
    EXPECT_EQ(limit(2000), "- limit 1000");
}

// Without a variant's override a kickback request is refused: the foot control hears State 0.
TEST_F(USCBase, TheBaseRefusesAKickback)
{
    makeControl();
    play("set 6 1");
    EXPECT_EQ(joined(m_peer->lines.take()), "mss 0@set");
}

} // namespace USCControl
