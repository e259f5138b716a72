// The embroidery upper shaft control (type 1) in the fixture's scenario tables
// (USCControlTestSupport.h). EBY_SPEED_LIMIT is published as 1000, so the pedal at Value 50 asks
// for (1000 - 5) x 50 / 100 + 5 = 502.
//
// Each expected line is derived from the control's diagram (CUpperShaftControlEMC.h): the run
// move "- d1 r1" at the pedal's speed; the soft positioning to the needle stop window, soft, r0 at
// PosSpeed 25; the stop positioning r1 at 25; the resume-to-stop positioning r0 and the
// embroidery (r1) and script-stop (r0) positionings to "EMC_NeedleStopTop" at the commanded
// speed. The start set and the running set are both "SWC_SewingMode".
#include "upper_shaft/USC/CUpperShaftControlEMC.h"
#include "upper_shaft/USC/CUpperShaftControlZLT.h"
#include "upper_shaft/tests/USCControlTestSupport.h"

namespace USCControl
{

class USCEmbroidery : public USCControlFixture
{
protected:
    void SetUp() override
    {
        USCControlFixture::SetUp();
        publish(PARI::EBY_SPEED_LIMIT, 1000);
    }

    void toStop()
    {
        ASSERT_EQ(create(1), "init: leds disabled, mss 7@0");
        playSteps({{"set 0 0", "stop: mss 0@set, leds enabled"}});
    }

    void toRun()
    {
        toStop();
        playSteps(
            {{"set 1 50", "checkStartConditions: mss 1@set, leds running, check SWC_SewingMode"},
             {"cond SWC_SewingMode 1", "run: assert SWC_SewingMode, move - d1 r1 v502"}});
    }

    // On from run to the suspended run.
    void toSoftstop()
    {
        playSteps({{"softTop", "posSoft: move EMC_NeedleStopTop d1 r0 v25 soft, "
                               "ignore SWC_SewingMode, ignore SWC_SewingMode"},
                   {"result 0 5", "softstop: -"}});
    }
};

TEST_F(USCEmbroidery, ThePedalRunsTheShaftAndTheReleaseStopsItAtTheNeedleStopWindow)
{
    ASSERT_EQ(create(1), "init: leds disabled, mss 7@0");
    playSteps({
        // A kickback is refused in every state.
        {"set 6 1", "init: mss 0@set"},
        {"set 1 50", "init: -"},
        {"set 0 0", "stop: mss 0@set, leds enabled"},
        {"set 6 1", "stop: mss 0@set"},
        {"set 3 60", "stop: -"},
        {"set 1 50", "checkStartConditions: mss 1@set, leds running, check SWC_SewingMode"},
        {"cond SWC_SewingMode 1", "run: assert SWC_SewingMode, move - d1 r1 v502"},
        {"result 1 0", "run: -"},
        // A sub-mode while the shaft runs changes nothing.
        {"submode 3", "run: -"},
        // The kickback's Value 1 becomes the pedal's: the next pedal change sets it again.
        {"set 6 1", "run: mss 0@set"},
        {"set 3 100", "run: move - d1 r1 v1000"},
        {"param EBY_SPEED_LIMIT 800", "run: move - d1 r1 v800"},
        {"set 0 0", "posMSS: move USC_NeedleStopTop d1 r1 v25"},
        {"set 3 50", "posMSS: -"},
        // Pressed again before the needle stands: on without an answer to the foot control.
        {"set 1 50", "run: move - d1 r1 v402"},
        {"set 0 0", "posMSS: move USC_NeedleStopTop d1 r1 v25"},
        {"result 0 0", "stop: mss 0@set, ignore SWC_SewingMode, leds enabled"},
        // A stop without positioning means nothing here.
        {"set 8 0", "stop: -"},
    });
    EXPECT_EQ(m_callback.lines.take(), (std::vector<std::string>{"started", "stopped 0"}));
}

TEST_F(USCEmbroidery, AStopEndsTheRunAtTheEmbroideryWindowWhichLaterStopsKeep)
{
    toRun();
    playSteps({
        {"stopTop", "posEMC: move EMC_NeedleStopTop d1 r1 v502"},
        {"set 3 80", "posEMC: -"},
        {"set 0 0", "posEMC: -"},
        // The positioning is not tracked: its end arrives as that of a later move.
        {"result 0 0", "stop: mss 0@set, ignore SWC_SewingMode, leds enabled"},
        {"set 1 50", "checkStartConditions: mss 1@set, leds running, check SWC_SewingMode"},
        {"cond SWC_SewingMode 1", "run: assert SWC_SewingMode, move - d1 r1 v502"},
        {"set 0 0", "posMSS: move EMC_NeedleStopTop d1 r1 v25"},
    });
}

TEST_F(USCEmbroidery, ASuspendedRunSurvivesTheSubModeAndTheResumeScriptResumesIt)
{
    scriptArchive({{"_action_resumeusc.xml",
                    CMDITest::script(CMDITest::step("resume") + CMDITest::wait(100), 2)}});
    toRun();
    playSteps({{"result 1 0", "run: -"}});
    playSteps({
        {"softTop", "posSoft: move EMC_NeedleStopTop d1 r0 v25 soft, ignore SWC_SewingMode, "
                    "ignore SWC_SewingMode"},
        // Only resumeSoftStop resumes a soft stop: the pedal has no say.
        {"set 1 50", "posSoft: -"},
        {"result 0 5", "softstop: -"},
        {"result 0 5", "softstop: -"},
        {"submode 3", "submode: -"},
        {"submode 0", "softstop: -"},
        {"resume", "resumeScript: leds enabled, leds running, assert SWC_SewingMode"},
        {"cond SWC_SewingMode 1", "resumeScript: -"},
        {"wait 100", "run: move - d1 r1 v502"},
    });
    EXPECT_EQ(CMDITest::CLog::take(), "resume");
    EXPECT_EQ(m_callback.lines.take(), (std::vector<std::string>{"started", "stopped 1"}));
}

TEST_F(USCEmbroidery, AStopInTheSubModeEndsTheSuspendedRunOnceTheSubModeIsLeft)
{
    toRun();
    toSoftstop();
    playSteps({
        {"submode 1", "submode: -"},
        {"set 0 0", "stoppedInSubmode: -"},
        {"stopTop", "stoppedInSubmode: -"},
        {"submode 0", "resumeToStop: move EMC_NeedleStopTop d1 r0 v25"},
        {"result 0 5", "resumeToStop: -"},
        {"result 0 0", "stop: mss 0@set, ignore SWC_SewingMode, leds enabled"},
        // A stop before the soft positioning has ended goes the same way.
        {"set 1 50", "checkStartConditions: mss 1@set, leds running, check SWC_SewingMode"},
        {"cond SWC_SewingMode 1", "run: assert SWC_SewingMode, move - d1 r1 v502"},
        {"softTop", "posSoft: move EMC_NeedleStopTop d1 r0 v25 soft, ignore SWC_SewingMode, "
                    "ignore SWC_SewingMode"},
        {"set 0 0", "resumeToStop: move EMC_NeedleStopTop d1 r0 v25"},
        {"result 0 0", "stop: mss 0@set, ignore SWC_SewingMode, leds enabled"},
    });
}

TEST_F(USCEmbroidery, ASoftStopBeforeTheStartConditionsIsCarriedOutOnceTheyAreFulfilled)
{
    toStop();
    playSteps({
        {"set 1 50", "checkStartConditions: mss 1@set, leds running, check SWC_SewingMode"},
        {"softTop", "waitCondSoft: -"},
        // Waiting for the conditions, a stop or a release is dropped.
        {"set 0 0", "waitCondSoft: -"},
        {"stopTop", "waitCondSoft: -"},
        {"cond SWC_SewingMode 1",
         "posSoft: move EMC_NeedleStopTop d1 r0 v25 soft, ignore SWC_SewingMode"},
        {"result 0 5", "softstop: -"},
        {"stopTop", "resumeToStop: move EMC_NeedleStopTop d1 r0 v25"},
        {"result 0 0", "stop: mss 0@set, ignore SWC_SewingMode, leds enabled"},
        // A resume returns to the start; conditions that fail end it.
        {"set 1 50", "checkStartConditions: mss 1@set, leds running, check SWC_SewingMode"},
        {"softTop", "waitCondSoft: -"},
        {"resume", "checkStartConditions: leds enabled, check SWC_SewingMode"},
        {"softTop", "waitCondSoft: -"},
        {"cond SWC_SewingMode 0", "stop: mss 0@set, ignore SWC_SewingMode, leds enabled"},
    });
}

// The start script defines "$abort", waits for it (at most 10 s) and then takes 100 ms to end.
TEST_F(USCEmbroidery, AReleaseDuringTheStartScriptAbortsItAndIsAnsweredWhenItEnds)
{
    scriptArchive(
        {{"_action_startusc.xml",
          CMDITest::script(
              CMDITest::element("CCmdSetVariable", "<Name>\"$abort\"</Name><Value>0</Value>") +
                  CMDITest::element("CCmdCheckVariable", "<TimeoutMs>10000</TimeoutMs><Name>"
                                                         "\"$abort\"</Name><Value>1</Value>") +
                  CMDITest::step("abort seen") + CMDITest::wait(100),
              4)}});
    toStop();
    playSteps({
        {"set 1 50", "runScript: mss 1@set, leds running"},
        // Condition results are not awaited yet.
        {"cond SWC_SewingMode 1", "runScript: -"},
        {"set 0 0", "runScriptOnAbort: -"},
        {"wait 90", "runScriptOnAbort: -"},
        {"wait 10", "stop: mss 0@set, leds enabled"},
        // Without a release the script ends (failed, after 10 s) and the check follows.
        {"set 1 50", "runScript: mss 1@set, leds running"},
        {"wait 10000", "checkStartConditions: check SWC_SewingMode"},
        {"stopTop", "stop: mss 0@set, leds enabled"},
    });
    EXPECT_EQ(CMDITest::CLog::take(), "abort seen");
}

// The resume script waits a second and does not define "$abort": the request ends it at once.
TEST_F(USCEmbroidery, AStopDuringTheResumeScriptAbortsItAndPositionsTheNeedle)
{
    scriptArchive({{"_action_resumeusc.xml", CMDITest::script(CMDITest::wait(1000), 1)}});
    toRun();
    toSoftstop();
    playSteps({
        {"resume", "resumeScript: leds enabled, leds running, assert SWC_SewingMode"},
        {"stopTop", "scriptStopped: move EMC_NeedleStopTop d1 r0 v25, "
                    "move EMC_NeedleStopTop d1 r0 v25"},
        {"result 0 0", "stop: mss 0@set, ignore SWC_SewingMode, leds enabled"},
        // A soft stop during the resume script returns to the suspended run.
        {"set 1 50", "checkStartConditions: mss 1@set, leds running, check SWC_SewingMode"},
        {"cond SWC_SewingMode 1", "run: assert SWC_SewingMode, move - d1 r1 v502"},
    });
    toSoftstop();
    playSteps({
        {"resume", "resumeScript: leds enabled, leds running, assert SWC_SewingMode"},
        {"softTop", "posSoft: ignore SWC_SewingMode"},
    });
}

TEST_F(USCEmbroidery, AnUnexpectedSoftStopReportStartsTheControlAfresh)
{
    toRun();
    playSteps({
        {"result 0 5", "stop: mss 0@set, leds enabled"},
        {"result 0 5", "stop: mss 0@set, leds enabled"},
        {"set 1 50", "checkStartConditions: mss 1@set, leds running, check SWC_SewingMode"},
    });
}

TEST_F(USCEmbroidery, TheDrivesStartLockShowsAtRest)
{
    toStop();
    playSteps({
        {"lock 1", "stop: lock 1, leds disabled"},
        {"set 1 50", "checkStartConditions: mss 1@set, leds running, check SWC_SewingMode"},
        {"stopTop", "stop: mss 0@set, leds disabled"},
        {"lock 0", "stop: lock 0, leds enabled"},
    });
}

TEST_F(USCEmbroidery, WithoutSpeedParametersTheStartIsRefused)
{
    toStop();
    PARI::CMsgPARParameterChanged::forgetLastParameters();
    CMDITest::CZoneTraces traces({"USC"}, TCSI::eError);
    playSteps({
        {"set 1 50", "checkStartConditions: mss 1@set, leds running, check SWC_SewingMode"},
        {"cond SWC_SewingMode 1",
         "stop: assert SWC_SewingMode, mss 0@set, ignore SWC_SewingMode, leds enabled"},
    });
    const std::vector<std::string> lines = traces.take();
    ASSERT_EQ(lines.size(), 1u);
    for (const char* key : {"EBY_SPEED_LIMIT", "TAV_SPEED_LIMIT", "TAV_PRESSER_FOOT_SPEED_MAX"})
        EXPECT_NE(lines[0].find(key), std::string::npos) << key;
}

// The maximum is the smallest published of the three embroidery speed parameters.
TEST_F(USCEmbroidery, TheSmallestEmbroiderySpeedParameterLimitsThePedal)
{
    toRun();
    playSteps({
        {"set 3 100", "run: move - d1 r1 v1000"},
        {"param TAV_PRESSER_FOOT_SPEED_MAX 700", "run: move - d1 r1 v700"},
        {"param TAV_SPEED_LIMIT 600", "run: move - d1 r1 v600"},
        {"param EBY_SPEED_LIMIT 900", "run: move - d1 r1 v600"},
        // The sewing maximum is not the embroidery's.
        {"param SEW_MAX_SPEED 100", "run: move - d1 r1 v600"},
    });
}

TEST_F(USCEmbroidery, TheManagerMakesEachVariantAndMisuseEndsTheProcess)
{
    toStop();
    EXPECT_NE(dynamic_cast<USC::CUpperShaftControlEMC*>(m_control), nullptr);
    EXPECT_DEATH(m_control->stopAtNeedleBottom(false), "stopAtNeedleBottom is not taken");
    EXPECT_DEATH(m_control->stopAtNeedleStopPosition(false), "stopAtNeedleStopPosition is not");
    EXPECT_DEATH(m_control->cancelFading(), "cancelFading is not taken");
    EXPECT_DEATH(m_control->reportKickbackPosition(true), "reportKickbackPosition is not taken");
    m_swc->run([this] { m_manager->release(m_swc->get()); });
    OXF::waitAllIdle();
    EXPECT_EQ(joined(m_peer->lines.take()), "leds disabled, mss 5@set, ignore SWC_SewingMode");
    // The old control's receivers are gone: only the new one answers.
    ASSERT_EQ(create(2), "Init: leds disabled, mss 7@0");
    EXPECT_NE(dynamic_cast<USC::CUpperShaftControlZLT*>(m_control), nullptr);
    playSteps({{"set 0 0", "stop: mss 0@set, leds enabled"}});
}

} // namespace USCControl
