// The console stepper on the whole machine. Booted in this process on the virtual clock: the
// boot's calibration ran the script of the start-up archive, which drove the emulated stepper
// "stConsole" off its home sensor and up to the sensor's edge at step 100, so the handler's
// reported position is the stepper's graph value; a script's CCmdCNSStepperMoveToPosition 150
// leaves the stepper at 150. Run as a program: a start-up archive without the calibration
// script fails the boot in the console stepper's calibrate phase, which says which script it
// was, and no manager registered after it enters its own calibrate phase.
#include "actuators/CNSI/CMsgCNSStateChanged.h"
#include "persistence/tests/ZIPTestTools.h"
#include "tests/RoadTestSupport.h"
#include "tests/T52ProcessTools.h"

#include <gtest/gtest.h>

#include <string>

namespace CNSRoad
{

using t52road::graph;

// The test sends nothing itself: its script's commands do.
struct CNoSenders
{
};

class ConsoleStepperRoad : public t52road::CProbedMachineTest<CNoSenders>
{
protected:
    static std::string reported()
    {
        MSGI::CMsgPtr<CNSI::CMsgCNSStateChanged> last;
        CNSI::CMsgCNSStateChanged::getLastMessage(last);
        if (last.isNull())
            return "none";
        const PARI::CNullableValue<int32_t> position = last->getPositionSteps();
        return position.isNull() ? "null" : std::to_string(position.getValue());
    }

    // Runs the commands as a script on the probe's thread: its outcome, 0 while it runs.
    int runCommands(const std::string& commands, int count)
    {
        return runScript("<OBJECT>\r\n<CCmdComposite ID=\"0\"><Commands SIZE=\"" +
                             std::to_string(count) + "\">" + commands +
                             "</Commands></CCmdComposite>\r\n</OBJECT>\r\n",
                         300);
    }
};

TEST_F(ConsoleStepperRoad, TheBootCalibratesTheStepperByScriptAndAScriptMovesItInSteps)
{
    // The script's ramp braked a few steps past the sensor's edge at 100.
    const double calibrated = graph("stConsole");
    EXPECT_GT(calibrated, 100.0);
    EXPECT_LT(calibrated, 120.0);
    // The stepper's report of its stop follows the stop through its thread: a loaded machine
    // may take a few ticks more.
    const std::string expected = std::to_string(static_cast<int32_t>(calibrated));
    for (int tick = 0; tick < 100 && reported() != expected; ++tick)
        OXF::stepTicks(1);
    EXPECT_EQ(reported(), expected);

    EXPECT_EQ(runCommands("<Element TYPE=\"CCmdCNSStepperMoveToPosition\"><PositionSteps>150"
                          "</PositionSteps></Element>",
                          1),
              1);
    EXPECT_EQ(graph("stConsole"), 150.0);
    EXPECT_EQ(reported(), "150");
}

TEST(ConsoleStepperBoot, WithoutItsCalibrationScriptTheBootEndsBeforeTheLaterManagersCalibrate)
{
    t52process::CMachineCopy machine;
    ASSERT_FALSE(machine.dir.empty());
    const std::string archive = (machine.data() / "startupscripts.zip").string();
    ziptest::run("zip -q -d " + ziptest::shellQuote(archive) + " _action_calibratecnshandler.xml");
    std::string log;
    EXPECT_EQ(machine.bootAndTerminate(log), -1) << log;
    EXPECT_NE(log.find("exception 2 severity 1: the calibration of stConsole by "
                       "startupscripts.zip|_action_calibratecnshandler.xml failed"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("t52sim: fatal error: CNS failed its step in "), std::string::npos) << log;
    // The phases run one manager after the other: after the console stepper's calibrate phase
    // no other manager's begins (the thread tension's, registered after it, included).
    const std::string phase = "boot: CNS calibrate\n";
    const size_t calibrating = log.find(phase);
    ASSERT_NE(calibrating, std::string::npos) << log;
    EXPECT_EQ(log.find(" calibrate\n", calibrating + phase.size()), std::string::npos) << log;
    EXPECT_EQ(log.find("boot: TTA calibrate\n"), std::string::npos) << log;
}

} // namespace CNSRoad
