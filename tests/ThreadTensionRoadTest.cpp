// The thread tension on the whole machine. Booted in this process on the virtual clock: the
// boot's calibration ran the script of the start-up archive, which drove the emulated stepper
// "stThreadTension" down off its home sensor and up to the sensor's edge at step 100, so the
// handler's reported position is the stepper's graph value; the thread tension counts as
// present (a change-request receiver of TAV_THREAD_TENSION), and a requested tension moves the
// stepper to its step on the calibrated line of the set "TTA" (S_lo 100, S_hi 350: 0.44 is 400
// steps) and is published. Soon after the boot the sewing screen loads its first stitch and the
// sewing controller requests that stitch's tension (0.5, 475 steps on that line): two seconds
// after the start the stepper stands there, also when the load went out again because the
// controller did not listen yet, and whether the request came before the calibration ended (the
// handler moves to it once calibrated) or after; the tests show the calibration further by the
// requests they make themselves. A machine started again in this process calibrates as the
// first did: the first one's published tension and last report went with it, and the same
// request puts its stepper on the same step. Run as a program: a start-up archive without the
// calibration script fails the boot, which says which script it was.
#include "actuators/TTAI/CMsgTTAStepperStateChanged.h"
#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "persistence/tests/ZIPTestTools.h"
#include "platform/oxf/OXF.h"
#include "tests/RoadTestSupport.h"
#include "tests/T52ProcessTools.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace TTARoad
{

using t52road::graph;

// What the sewing controller sends the thread tension.
struct CSenders
{
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender change;
};

class ThreadTensionRoad : public t52road::CProbedMachineTest<CSenders>
{
protected:
    static std::string reported()
    {
        MSGI::CMsgPtr<TTAI::CMsgTTAStepperStateChanged> last;
        TTAI::CMsgTTAStepperStateChanged::getLastMessage(last);
        if (last.isNull())
            return "none";
        const PARI::CNullableValue<int32_t> position = last->getPositionSteps();
        return position.isNull() ? "null" : std::to_string(position.getValue());
    }
    static std::string publishedTension()
    {
        const PARI::CParameterPtr last =
            PARI::CMsgPARParameterChanged::getLastParameter(PARI::TAV_THREAD_TENSION);
        if (!PARI::CParameter::hasValue(last, PARI::TEMP, true))
            return "none";
        char text[32];
        std::snprintf(text, sizeof text, "%.6g",
                      static_cast<double>(last->getValue(PARI::TEMP, true)->getFloat()));
        return text;
    }

    // Lets the sewing screen load its first stitch, whose tension the sewing controller requests.
    static void settle() { OXF::stepMs(1000); }

    // Requests the tension and lets the handler move and publish.
    void requestTension(float tension)
    {
        send([tension](CSenders& s) {
            ASSERT_TRUE(s.change.sendFloat(PARI::TAV_THREAD_TENSION, tension));
        });
        OXF::stepMs(200);
    }
};

TEST_F(ThreadTensionRoad, TheBootCalibratesTheStepperByScriptAndATensionRequestMovesIt)
{
    // The script's ramp braked a few steps past the sensor's edge at 100; the handler took them
    // from the script's report, so its position is the stepper's: the loaded stitch's 0.5 puts
    // the stepper on 475, as a requested tension puts it on the step of the line (had the
    // handler missed the braked steps, the stepper would stand that many steps above it).
    settle();
    EXPECT_EQ(graph("stThreadTension"), 475.0);
    EXPECT_EQ(reported(), "475");
    EXPECT_EQ(publishedTension(), "0.5");
    EXPECT_EQ(PARI::CMsgPARChangeParameter::getReceiverCount(PARI::TAV_THREAD_TENSION), 1)
        << "the thread tension is present";

    requestTension(0.44f);
    EXPECT_EQ(graph("stThreadTension"), 400.0);
    EXPECT_EQ(reported(), "400");
    EXPECT_EQ(publishedTension(), "0.44");
}

TEST_F(ThreadTensionRoad, AMachineStartedAgainInThisProcessCalibratesAsTheFirstDid)
{
    // The first machine ends with a published tension and a report of its stepper at 400.
    settle();
    requestTension(0.44f);
    ASSERT_EQ(graph("stThreadTension"), 400.0);
    ASSERT_EQ(publishedTension(), "0.44");
    m_thread->run([this] { m_probe.reset(); });
    m_thread.reset();
    t52process::terminateMachine();
    m_started = false;
    // Nothing of it is left for the next start: its published tension would otherwise move the
    // new machine's stepper above the home sensor before the calibration, which then finds the
    // sensor's edge at once and brakes no steps past it.
    EXPECT_EQ(publishedTension(), "none");
    EXPECT_EQ(reported(), "none");

    t52process::bootMachine(m_started);
    ASSERT_TRUE(m_started);
    // As long after the start as the fixture gave the first machine: a stitch load that went out
    // before the sewing controller listened goes out again on its first notification, so the
    // stitch's request may come well after the first second.
    OXF::stepMs(1000);
    settle();
    EXPECT_EQ(graph("stThreadTension"), 475.0);
    EXPECT_EQ(reported(), "475");
    // The same request from a probe of the new machine.
    m_thread = std::make_unique<MSGITest::CTestThread>("RoadProbe", 0);
    THM::CThreadMGR::getInstance()->registerThread(m_thread->get(), "RoadProbe");
    m_thread->run([this] { m_probe = std::make_unique<CSenders>(); });
    requestTension(0.44f);
    EXPECT_EQ(graph("stThreadTension"), 400.0);
    EXPECT_EQ(reported(), "400");
}

TEST(ThreadTensionBoot, AStartupArchiveWithoutTheCalibrationScriptFailsTheBootNamingIt)
{
    t52process::CMachineCopy machine;
    ASSERT_FALSE(machine.dir.empty());
    const std::string archive = (machine.data() / "startupscripts.zip").string();
    ziptest::run("zip -q -d " + ziptest::shellQuote(archive) + " _action_calibratetta.xml");
    std::string log;
    EXPECT_EQ(machine.bootAndTerminate(log), -1) << log;
    EXPECT_NE(log.find("exception 2 severity 1: the calibration of stThreadTension by "
                       "startupscripts.zip|_action_calibratetta.xml failed"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("t52sim: fatal error: TTA failed its step in "), std::string::npos) << log;
}

} // namespace TTARoad
