// The stitch-regulator upper shaft control (type 2) in the fixture's scenario tables
// (USCControlTestSupport.h); the peer also plays the stitch-regulator foot controller. The sewing
// controller names distinct start ("ZLT_Start") and running ("ZLT_Running") sets for this mode,
// as it does when it switches to stitch-regulator sewing.
//
// Each expected line is derived from the control's diagram (CUpperShaftControlZLT.h): Command 1
// after a start with foot-control State 1, 2 after State 2, 0 on a release or a stop request, 3
// on a violated running condition; the kickback move goes, Direction 1, Rotations 0, at PosSpeed
// 25, to "USC_NeedleStopTop" when the shaft was inside "USC_Kickback" (needle down), else to
// "USC_NeedleStopBottom".
#include "upper_shaft/USC/CUpperShaftControlZLT.h"
#include "upper_shaft/tests/USCControlTestSupport.h"

namespace USCControl
{

class USCStitchRegulator : public USCControlFixture
{
protected:
    void toStop()
    {
        ASSERT_EQ(create(2), "Init: leds disabled, mss 7@0");
        onControl([](CUpperShaftControl& c) {
            c.setStartConditionSet("ZLT_Start");
            c.setRunningConditionSet("ZLT_Running");
        });
        playSteps({{"set 0 0", "stop: mss 0@set, leds enabled"}});
    }

    void toSpeed()
    {
        toStop();
        playSteps({{"set 1 50", "checkStartConditions: mss 1@set, leds running, check ZLT_Start"},
                   {"cond ZLT_Start 1", "speed: assert ZLT_Running, sew 1"}});
    }
};

TEST_F(USCStitchRegulator, ThePedalStartsAndStopsTheControllersSewing)
{
    ASSERT_EQ(create(2), "Init: leds disabled, mss 7@0");
    onControl([](CUpperShaftControl& c) {
        c.setStartConditionSet("ZLT_Start");
        c.setRunningConditionSet("ZLT_Running");
    });
    playSteps({
        // Before the foot control's rest report a press is dropped.
        {"set 1 50", "Init: -"},
        {"set 0 0", "stop: mss 0@set, leds enabled"},
        {"set 1 50", "checkStartConditions: mss 1@set, leds running, check ZLT_Start"},
        {"cond ZLT_Start 1", "speed: assert ZLT_Running, sew 1"},
        // The controller sets the speed: neither the pedal nor a speed parameter moves anything.
        {"set 3 80", "speed: -"},
        {"param SEW_SPEED_LIMIT 800", "speed: -"},
        {"maxSpeed 300", "speed: -"},
        // Release and press alternate without a new check; the button start gives Command 2.
        {"set 0 0", "posMSS: sew 0, mss 0@set"},
        {"set 2 50", "speed: mss 1@set, sew 2"},
        {"set 0 0", "posMSS: sew 0, mss 0@set"},
        // Only the answer to the last command with Result 1 ends the run.
        {"sewResult -1 1", "posMSS: -"},
        {"sewResult 0 0", "posMSS: -"},
        {"sewResult 0 1", "stop: mss 0@set, ignore ZLT_Running, leds enabled"},
        {"set 2 50", "checkStartConditions: mss 1@set, leds running, check ZLT_Start"},
        {"cond ZLT_Start 1", "speed: assert ZLT_Running, sew 2"},
    });
}

TEST_F(USCStitchRegulator, StopRequestsAndViolatedConditionsEndTheSewingThroughTheController)
{
    toSpeed();
    playSteps({
        {"stopBottom", "posSWC: sew 0"},
        // The foot control has no say in posSWC; the stop operations change no window.
        {"set 1 50", "posSWC: -"},
        {"stopTop", "posSWC: -"},
        {"sewResult 0 1", "stop: mss 0@set, ignore ZLT_Running, leds enabled"},
        {"stopPosition", "stop: -"},
        // A violated running condition stops the controller with the presser foot up; a second
        // violation ends the run without waiting for its answer.
        {"set 1 50", "checkStartConditions: mss 1@set, leds running, check ZLT_Start"},
        {"cond ZLT_Start 1", "speed: assert ZLT_Running, sew 1"},
        {"cond ZLT_Running 0", "posSWC: sew 3"},
        {"cond ZLT_Running 0", "stop: mss 0@set, ignore ZLT_Running, leds enabled"},
        // A release before the conditions answer, and conditions that fail.
        {"set 1 50", "checkStartConditions: mss 1@set, leds running, check ZLT_Start"},
        {"set 0 0", "stop: mss 0@set, leds enabled"},
        {"cond ZLT_Start 1", "stop: -"},
        {"set 1 50", "checkStartConditions: mss 1@set, leds running, check ZLT_Start"},
        {"cond ZLT_Start 0", "stop: mss 0@set, ignore ZLT_Running, leds enabled"},
    });
    EXPECT_EQ(needleStopWindow(), "USC_NeedleStopTop");
}

// Inside "USC_Kickback" the needle is down: its conditions are checked and the move goes to the
// top; outside it goes to the bottom at once.
TEST_F(USCStitchRegulator, KickbackMovesTheNeedleToTheOtherEnd)
{
    toStop();
    playSteps({
        // Any Value of State 6 is the button; a second press in the kickback is dropped.
        {"set 6 0", "waitPos: leds disabled"},
        {"set 6 1", "waitPos: -"},
        {"window 1", "kbCondition: check USC_Kickback"},
        {"cond USC_Kickback 1", "runKickback: move USC_NeedleStopTop d1 r0 v25"},
        {"kickbackEnd", "waitEnd: -"},
        {"wait 490", "waitEnd: -"},
        {"wait 10", "stop: mss 0@set, leds enabled, leds enabled"},
        {"set 6 1", "waitPos: leds disabled"},
        {"window 0", "runKickback: move USC_NeedleStopBottom d1 r0 v25"},
        // A later move of somebody else does not end the kickback; its own move's end does.
        {"drive 1 0 0", "runKickback: -"},
        {"result 0 0", "stop: mss 0@set, leds enabled"},
        {"set 6 1", "waitPos: leds disabled"},
        {"window 1", "kbCondition: check USC_Kickback"},
        {"cond USC_Kickback 0", "stop: mss 0@set, leds enabled"},
    });
}

// The controller's own moves reach the sewing controller's callbacks but never the statechart.
TEST_F(USCStitchRegulator, EveryDriveResultReachesTheCallbacksButNoneEndsTheSewing)
{
    toSpeed();
    playSteps({
        {"drive 5 1 0", "speed: -"},
        {"drive 5 0 5", "speed: -"},
        {"drive 5 0 0", "speed: -"},
        {"drive 6 1 0", "speed: -"},
        {"drive 6 -1 0", "speed: -"},
    });
    EXPECT_EQ(m_callback.lines.take(),
              (std::vector<std::string>{"started", "stopped 0", "started", "stopped 0"}));
}

TEST_F(USCStitchRegulator, TheScriptsRunBeforeTheStartAndTheKickbackButNeverAtTheStop)
{
    scriptArchive({{"_action_startusc.xml",
                    CMDITest::script(CMDITest::step("start") + CMDITest::wait(100), 2)},
                   {"_action_stopusc.xml", CMDITest::script(CMDITest::step("stop"), 1)},
                   {"_action_startkickback.xml",
                    CMDITest::script(CMDITest::step("kickback") + CMDITest::wait(50), 2)}});
    toStop();
    playSteps({
        {"set 1 50", "runScript: mss 1@set, leds running"},
        {"wait 100", "checkStartConditions: check ZLT_Start"},
        {"set 0 0", "stop: mss 0@set, leds enabled"},
        {"set 6 1", "kickback_runScript: leds disabled"},
        {"wait 50", "waitPos: -"},
    });
    EXPECT_EQ(CMDITest::CLog::take(), "start kickback");
}

TEST_F(USCStitchRegulator, TheToggleFlipsTheStitchRegulatorsNeedleStopPosition)
{
    toSpeed();
    playSteps({
        {"param ZLT_NEEDLE_STOP_POSITION_IS_UP 1", "speed: -"},
        {"toggle", "speed: change ZLT_IS_UP=0"},
        {"param ZLT_NEEDLE_STOP_POSITION_IS_UP 0", "speed: -"},
        {"toggle", "speed: change ZLT_IS_UP=1"},
    });
}

TEST_F(USCStitchRegulator, FootControlStatesWithoutMeaningHereAreDroppedWithATrace)
{
    toStop();
    CMDITest::CZoneTraces traces({"USC"}, TCSI::eInfo);
    playSteps({
        {"set 3 50", "stop: -"},
        {"set 8 0", "stop: -"},
        // After the rest report an abort has no effect.
        {"set -1 0", "stop: -"},
        {"set 1 50", "checkStartConditions: mss 1@set, leds running, check ZLT_Start"},
    });
    const std::vector<std::string> lines = traces.take();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("State 3"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("State 8"), std::string::npos) << lines[1];
}

TEST_F(USCStitchRegulator, AnAbortBeforeTheRestReportEndsTheControlsUse)
{
    ASSERT_EQ(create(2), "Init: leds disabled, mss 7@0");
    playSteps({
        {"set -1 0", "MSSFailed: -"},
        {"set 0 0", "MSSFailed: -"},
        {"set 6 1", "MSSFailed: -"},
    });
}

} // namespace USCControl
