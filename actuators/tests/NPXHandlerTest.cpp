// The needle position handler on its own thread in virtual time, over a fake stepper that
// completes every motion at once (its log shows each executed distance) and synthetic window
// messages: the first report without a position and the boot calibration in the window, the
// strategy by range end, repeated targets, waiting and immediate moves, the current switched
// off and on, the minimum window time from the ramp profile, the thickness bands, the stepper
// strategy parameter, and the configurations it refuses.
#include "NPXTestSupport.h"

#include "actuators/NPXI/CMsgNPXCalibrate.h"
#include "actuators/NPXI/CMsgNPXMoveToPositionMm.h"
#include "actuators/NPXI/CMsgNPXMoveToPositionSteps.h"
#include "actuators/NPXI/CMsgNPXSetCurrent.h"
#include "actuators/NPXI/CMsgNPXSetMaxTraversingRangeMm.h"
#include "actuators/NPXI/NPXIRegistration.h"
#include "io/IOP/CIOPointMGR.h"
#include "io/UHD/CStepperCmdTriggerUMSRestricted.h"
#include "io/tests/IOPIFakePoints.h"
#include "main_shaft/UMSI/CMsgUMSDriveState.h"
#include "main_shaft/UMSI/CMsgUMSPositionSetMinWindowTime.h"
#include "main_shaft/UMSI/CMsgUMSPositionWindowReached.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "runtime/tests/MSGITestSupport.h"
#include "scripts/tests/CMDITraceCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace NPXHandler
{

using MSGITest::CTestThread;
using NPXQD5::CNPXHandler;
using NPXTest::replaced;

const char* const THIN = "NPX_EnableThin";
const char* const THICK = "NPX_EnableThick";
// The window name the shaft's messages refer to (they keep a pointer to it).
const std::string THIN_NAME = THIN;

// The minimum window times asked of the drive, "<window>=<us>" joined by blanks.
class CMinTimeWatch
    : public UMSI::CMsgUMSPositionSetMinWindowTime::CMsgUMSPositionSetMinWindowTimeReceiver
{
public:
    void receive(const UMSI::CMsgUMSPositionSetMinWindowTime& message) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_text += (m_text.empty() ? "" : " ") + message.getWindowName() + "=" +
                  std::to_string(message.getMinTimeUs());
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

// What the sewing controller, scripts and the presser foot send.
struct CRequests
{
    NPXI::CMsgNPXMoveToPositionMm::CMsgNPXMoveToPositionMmSender mm;
    NPXI::CMsgNPXMoveToPositionSteps::CMsgNPXMoveToPositionStepsSender steps;
    NPXI::CMsgNPXSetCurrent::CMsgNPXSetCurrentSender current;
    NPXI::CMsgNPXCalibrate::CMsgNPXCalibrateSender calibrate;
    NPXI::CMsgNPXSetMaxTraversingRangeMm::CMsgNPXSetMaxTraversingRangeMmSender range;
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender parameter;
};

class NPXHandlerTest : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        CMessagingFixture::SetUp();
        NPXI::registerMessageCreators();
        NPXI::CMsgNPXStateChanged::resetLastMessage();
        IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR());
        IOPI::IIOPointMGR::getInstance()->registerIOPoint(CNPXHandler::STEPPER_NAME, &m_stepper);
        IOPI::IIOPointMGR::getInstance()->registerIOPoint(CNPXHandler::PROBE_OUTPUT_NAME, &m_probe);
        m_npx = std::make_unique<CTestThread>("NPX", 1);
        m_shaft = std::make_unique<CTestThread>("UMS", 13);
        m_others = std::make_unique<CTestThread>("Others", 20);
        m_shaft->run([this] {
            m_windows = std::make_unique<
                UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedSender>();
            m_minTimes = std::make_unique<CMinTimeWatch>();
        });
        m_others->run([this] {
            m_requests = std::make_unique<CRequests>();
            m_states = std::make_unique<NPXTest::CStateProbe>();
        });
    }

    void TearDown() override
    {
        m_npx->run([this] { m_handler.reset(); });
        m_shaft->run([this] {
            m_windows.reset();
            m_minTimes.reset();
        });
        m_others->run([this] {
            m_requests.reset();
            m_states.reset();
        });
        m_npx.reset();
        m_shaft.reset();
        m_others.reset();
        IOPI::IIOPointMGR::deleteInstance();
        NPXI::CMsgNPXStateChanged::resetLastMessage();
        CMessagingFixture::TearDown();
    }

    // Makes the handler on its thread and has it read and take the configuration.
    bool configure(const std::string& xml)
    {
        bool taken = false;
        m_npx->run([&] {
            m_handler = std::make_unique<CNPXHandler>(m_npx->get());
            taken = NPXTest::readConfiguration(xml, *m_handler) && m_handler->configure();
        });
        settle();
        return taken;
    }

    // Lets every command end: each finished command holds the handler's thread for 5 ms, a
    // calibration run 10 ms more.
    static void settle()
    {
        OXF::waitAllIdle();
        for (int tick = 0; tick < 8; ++tick)
            OXF::stepTicks(1);
    }

    void window(const std::string& name, bool in)
    {
        m_shaft->run([&] {
            static std::vector<std::unique_ptr<std::string>> names;
            names.push_back(std::make_unique<std::string>(name));
            m_windows->send(names.back().get(), in, 1, 0, nullptr, nullptr);
        });
        settle();
    }

    void request(const std::function<void(CRequests&)>& send)
    {
        m_others->run([&] { send(*m_requests); });
        settle();
    }
    void steps(int32_t target, int32_t behavior)
    {
        request([&](CRequests& r) { r.steps.send(target, behavior); });
    }
    void mm(float target, int32_t behavior)
    {
        request([&](CRequests& r) { r.mm.send(target, behavior); });
    }
    void parameter(int id, PARI::CVariant* value)
    {
        request([&](CRequests& r) {
            r.parameter.send(PARI::CParameterPtr(new PARI::CParameter(id, value)));
        });
    }

    // The distances the stepper executed since the last call.
    std::string moves()
    {
        std::string text;
        for (const std::string& line : m_stepper.takeLog())
        {
            if (line.rfind("execute ", 0) == 0)
                text += (text.empty() ? "" : " ") + line.substr(8);
        }
        return text;
    }

    template <class T> T onHandler(const std::function<T()>& fn)
    {
        T result{};
        m_npx->run([&] { result = fn(); });
        return result;
    }
    std::string selectedWindow()
    {
        return onHandler<std::string>([this] {
            return m_handler->getSelectedBand() != nullptr
                       ? m_handler->getSelectedBand()->getUMSWindow()
                       : std::string("none");
        });
    }

    // Configured, calibrated in the window of thickness 0 and standing there at 0.
    void bootCalibrated()
    {
        ASSERT_TRUE(configure(NPXTest::machineConfiguration()));
        m_npx->run([this] { m_handler->calibrate(false); });
        window(THIN, true);
        ASSERT_EQ(moves(), "-512 240");
        ASSERT_EQ(m_states->take(), "null 0");
    }

    IOPITest::CFakeStepper m_stepper;
    IOPITest::CFakeDigitalOutput m_probe;
    std::unique_ptr<CTestThread> m_npx;
    std::unique_ptr<CTestThread> m_shaft;
    std::unique_ptr<CTestThread> m_others;
    std::unique_ptr<CNPXHandler> m_handler;
    std::unique_ptr<UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedSender>
        m_windows;
    std::unique_ptr<CMinTimeWatch> m_minTimes;
    std::unique_ptr<CRequests> m_requests;
    std::unique_ptr<NPXTest::CStateProbe> m_states;
};

TEST_F(NPXHandlerTest, TheFirstReportHasNoPositionAndTheBootCalibrationWaitsForTheWindow)
{
    ASSERT_TRUE(configure(NPXTest::machineConfiguration()));
    EXPECT_EQ(m_states->take(), "null");
    EXPECT_EQ(selectedWindow(), THIN);
    EXPECT_EQ(m_probe.value.load(), 0u) << "the probe output starts low";
    // Queued only: the calibration runs when the shaft opens the window of thickness 0.
    m_npx->run([this] { m_handler->calibrate(false); });
    settle();
    EXPECT_EQ(moves(), "");
    window(THIN, true);
    // Into the lower stop (end position -240), then back to the target 0.
    EXPECT_EQ(moves(), "-512 240");
    EXPECT_EQ(m_states->take(), "0");
    EXPECT_EQ(onHandler<int32_t>([this] { return m_handler->getCurrentPosition(); }), 0);
}

TEST_F(NPXHandlerTest, MovesTowardsARangeEndFromNearItTakeReduceSwing)
{
    const std::string xml =
        replaced(replaced(NPXTest::machineConfiguration(), "<DeviceUnitRangeMin>-224 ",
                          "<DeviceUnitRangeMin>-600 "),
                 "<DeviceUnitRangeMax>224 ", "<DeviceUnitRangeMax>600 ");
    struct Case
    {
        int32_t from, to;
        const char* strategy;
    };
    const Case cases[] = {
        {-590, -600, "ReduceSwing"}, {-580, -600, "Default"}, {590, 600, "ReduceSwing"},
        {580, 600, "Default"},       {590, 580, "Default"},   {-700, -800, "ReduceSwing"},
        {-590, -580, "Default"},
    };
    ASSERT_TRUE(configure(xml));
    for (const Case& c : cases)
    {
        EXPECT_EQ(onHandler<std::string>(
                      [&] { return m_handler->selectStrategy(c.from, c.to)->getStrategyName(); }),
                  c.strategy)
            << c.from << " -> " << c.to;
    }
    // Without a ReduceSwing strategy every move takes Default.
    m_npx->run([this] { m_handler.reset(); });
    ASSERT_TRUE(configure(replaced(xml, "<StrategyName>\"ReduceSwing\"</StrategyName>",
                                   "<StrategyName>\"Spare\"</StrategyName>")));
    EXPECT_EQ(onHandler<std::string>(
                  [&] { return m_handler->selectStrategy(-590, -600)->getStrategyName(); }),
              "Default");
}

TEST_F(NPXHandlerTest, WaitingMovesQueueAndMergeImmediateOnesDropThemAndARepeatedTargetMakesNone)
{
    ASSERT_NO_FATAL_FAILURE(bootCalibrated());
    window(THIN, false);
    steps(100, 0);
    steps(100, 0); // the target already requested: no command
    steps(200, 0); // merged into the waiting one
    EXPECT_EQ(moves(), "");
    window(THIN, true);
    EXPECT_EQ(moves(), "200");
    EXPECT_EQ(m_states->take(), "200");

    window(THIN, false);
    steps(300, 0);
    steps(400, 1); // drops the waiting move, moves at once
    EXPECT_EQ(moves(), "200");
    EXPECT_EQ(m_states->take(), "400");
    window(THIN, true);
    EXPECT_EQ(moves(), "") << "the dropped move stays dropped";
    steps(400, 0);
    EXPECT_EQ(moves(), "") << "the requested target again";
    EXPECT_EQ(m_states->take(), "");
}

TEST_F(NPXHandlerTest, WhileTheCurrentIsOffOnlyTheTargetChangesAndSwitchingItOnCalibratesToIt)
{
    ASSERT_NO_FATAL_FAILURE(bootCalibrated());
    request([](CRequests& r) { r.current.send(1); });
    EXPECT_EQ(moves(), "0") << "the CurrentOff strategy loaded by a motion of 0";
    EXPECT_EQ(m_states->take(), "0");
    EXPECT_TRUE(onHandler<bool>([this] { return m_handler->isCurrentOff(); }));
    steps(150, 1);
    request([](CRequests& r) { r.calibrate.send(1); });
    EXPECT_EQ(moves(), "");
    EXPECT_EQ(onHandler<int32_t>([this] { return m_handler->getTargetPosition(); }), 150);

    window(THIN, false);
    request([](CRequests& r) { r.current.send(0); });
    EXPECT_EQ(moves(), "") << "the calibration waits for the window";
    window(THIN, true);
    EXPECT_EQ(moves(), "-512 390");
    EXPECT_EQ(m_states->take(), "150");
    request([](CRequests& r) { r.current.send(0); });
    EXPECT_EQ(moves(), "") << "switching on while on does nothing";
}

TEST_F(NPXHandlerTest, TheLongestStrokeAsksForTheProfilesTimeOfOneStepMore)
{
    ASSERT_NO_FATAL_FAILURE(bootCalibrated());
    m_minTimes->take(); // the calibration's own request and its release
    const auto profileAt = [this](int32_t steps) {
        return onHandler<int32_t>([&] { return m_handler->getProfile().getMaximum(steps); });
    };
    EXPECT_EQ(onHandler<int32_t>([this] { return m_handler->getTravelRange(); }), 512);
    const float stroke99 = 99.0f / 64.0f;
    request([&](CRequests& r) { r.range.send(-1.0f, 1.0f, stroke99); });
    EXPECT_EQ(m_minTimes->take(), std::string(THIN) + "=" + std::to_string(profileAt(100)));
    request([&](CRequests& r) { r.range.send(-1.0f, 1.0f, 10.0f); }); // 640 steps
    EXPECT_EQ(m_minTimes->take(), std::string(THIN) + "=" + std::to_string(profileAt(512)));
    request([&](CRequests& r) { r.range.send(-1.0f, 1.0f, -stroke99); });
    EXPECT_EQ(m_minTimes->take(), std::string(THIN) + "=" + std::to_string(profileAt(100)));
    EXPECT_LT(profileAt(100), profileAt(512));
}

// The machine sews a 5 mm zigzag at 600 rpm: the time the shipped needle stepper asks the drive to
// keep "NPX_EnableThin" open for such a stroke lets the shaft pass that window at 600 rpm or more.
// Derived by hand from the configuration: 64 steps a millimetre, so 5 mm is 320 steps and the
// window time is asked for 321. The profile comes from "ReduceSwing" (MaxStepUs 400, MinStepUs
// 100); its calculated ramp for 321 steps accelerates 400 240 187 158 139 126 116 108 101 (1575),
// cruises 305 steps of 100 (30500) and decelerates 100 104 115 131 154 199 331 (1134): 33209 us.
// The drive adds its allowance of 2300 us and lets a window of L of N positions pass at
// ((L x 6000000) / (N x time)) x 10 rpm: "NPX_EnableThin" (116 .. 28 of 144) has L 57, so
// (342000000 / (144 x 35509)) x 10 = 660 rpm. A stitch from -2.5 to 2.5 mm (320 steps) then asks
// for nothing above that.
TEST_F(NPXHandlerTest, TheShippedStepperLetsTheShaftPassAFiveMillimetreZigzagsWindowAt600Rpm)
{
    ASSERT_NO_FATAL_FAILURE(bootCalibrated());
    m_minTimes->take();
    request([&](CRequests& r) { r.range.send(-2.5f, 2.5f, 5.0f); });
    EXPECT_EQ(m_minTimes->take(), std::string(THIN) + "=33209");
    const uint32_t length = 57;
    const uint32_t allowance = 2300;
    EXPECT_GE(((length * 6000000U) / (144U * (33209U + allowance))) * 10U, 600U);

    window(THIN, false);
    mm(-2.5f, 0);
    window(THIN, true);
    EXPECT_EQ(moves(), "-160");
    window(THIN, false);
    mm(2.5f, 0);
    EXPECT_EQ(m_minTimes->take(), "") << "the stitch needs no longer window than the stroke's";
    window(THIN, true);
    EXPECT_EQ(moves(), "320");
}

// The order in which the window's edges and the sewing controller's move reach the needle. While
// the drive stands, a move that arrives while the window is open runs at once. While the shaft
// turns (drive state 1) an entry fires, and so does a move that arrives in the very tick the
// window opened: within one tick of the virtual clock the edges and the move reach the needle's
// thread in no fixed order, though the sewing controller sent the move ahead of the window. A
// move that arrives a tick after the window opened, or after it closed (the needle may be in the
// fabric), waits for the next entry, a whole turn.
TEST_F(NPXHandlerTest, AMoveLaterThanTheTickOfItsWindowsEntryRunsOnlyWhileTheDriveStands)
{
    ASSERT_NO_FATAL_FAILURE(bootCalibrated());
    struct Case
    {
        int32_t driveState;
        std::vector<std::string> order;
        const char* inTheTick;
        const char* atTheNextEntry;
    };
    // "|" lets the handler's thread take what it was sent, within the tick; "ticks" lets it
    // settle over the next ticks.
    const Case cases[] = {
        {0, {"move", "|", "in"}, "160", ""},     {0, {"in", "|", "move"}, "160", ""},
        {0, {"in", "ticks", "move"}, "160", ""}, {0, {"in", "out", "|", "move"}, "", "160"},
        {1, {"move", "|", "in"}, "160", ""},     {1, {"in", "|", "move"}, "160", ""},
        {1, {"in", "ticks", "move"}, "", "160"}, {1, {"in", "out", "|", "move"}, "", "160"},
    };
    std::unique_ptr<UMSI::CMsgUMSDriveState::CMsgUMSDriveStateSender> drive;
    m_shaft->run(
        [&] { drive = std::make_unique<UMSI::CMsgUMSDriveState::CMsgUMSDriveStateSender>(); });
    for (const Case& c : cases)
    {
        std::string order = "drive " + std::to_string(c.driveState) + ":";
        for (const std::string& step : c.order)
            order += " " + step;
        SCOPED_TRACE(order);
        window(THIN, false);
        m_shaft->run([&] { drive->send(c.driveState); });
        settle();
        for (const std::string& step : c.order)
        {
            if (step == "|")
                OXF::waitAllIdle();
            else if (step == "ticks")
                settle();
            else if (step == "move")
                m_others->run([this] { m_requests->mm.send(2.5f, 0); });
            else
                m_shaft->run(
                    [&] { m_windows->send(&THIN_NAME, step == "in", 1, 0, nullptr, nullptr); });
        }
        settle();
        EXPECT_EQ(moves(), c.inTheTick);
        window(THIN, false);
        window(THIN, true);
        EXPECT_EQ(moves(), c.atTheNextEntry);
        mm(0.0f, 0);
        m_shaft->run([&] { drive->send(0); });
        window(THIN, false);
        window(THIN, true);
        EXPECT_EQ(moves(), "-160");
        m_states->take();
    }
    m_shaft->run([&] { drive.reset(); });
}

TEST_F(NPXHandlerTest, BandsAreSortedAndTheThicknessSelectsTheWindowMovesWaitFor)
{
    const std::string bands =
        "<StepperCmdTriggerThickness SIZE=\"2 \">"
        "<Element TYPE=\"CStepperCmdTriggerThickness\"><UMSWindow>\"W_Upper\"</UMSWindow>"
        "<FabricThicknessMin>1.5 </FabricThicknessMin><FabricThicknessMax>3.0 "
        "</FabricThicknessMax></Element>"
        "<Element TYPE=\"CStepperCmdTriggerThickness\"><UMSWindow>\"W_Lower\"</UMSWindow>"
        "<FabricThicknessMin>0.0 </FabricThicknessMin><FabricThicknessMax>1.0 "
        "</FabricThicknessMax></Element></StepperCmdTriggerThickness>";
    std::string xml = NPXTest::machineConfiguration();
    const size_t from = xml.find("<StepperCmdTriggerThickness");
    const size_t to = xml.find("</StepperCmdTriggerThickness>") +
                      std::string("</StepperCmdTriggerThickness>").size();
    xml.replace(from, to - from, bands);
    ASSERT_TRUE(configure(xml));
    EXPECT_EQ(selectedWindow(), "W_Lower");

    struct Case
    {
        float thickness;
        const char* window;
    };
    // In the gap the band above; inside the selected band it stays; above every band the
    // highest one.
    const Case cases[] = {{1.2f, "W_Upper"}, {2.0f, "W_Upper"}, {0.5f, "W_Lower"},
                          {1.0f, "W_Lower"}, {7.0f, "W_Upper"}, {-1.0f, "W_Lower"}};
    for (const Case& c : cases)
    {
        parameter(PARI::TAV_PRESSER_FOOT_POSITION, new PARI::CVariant(c.thickness));
        EXPECT_EQ(selectedWindow(), c.window) << c.thickness;
    }

    // A waiting move follows the selected band's window. The drive tells a new subscriber the
    // window's state at once.
    parameter(PARI::TAV_PRESSER_FOOT_POSITION, new PARI::CVariant(2.5f));
    window("W_Upper", false);
    steps(50, 0);
    window("W_Lower", true);
    EXPECT_EQ(moves(), "");
    window("W_Upper", true);
    EXPECT_EQ(moves(), "50");
}

TEST_F(NPXHandlerTest, MillimetresConvertWithTheReportsMappingUnlimitedByTheRange)
{
    // The reference mapping: 0..4 mm on 0..1024 steps.
    std::string xml = NPXTest::machineConfiguration();
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"<LogicalUnitRangeMin>-3.5 ", "<LogicalUnitRangeMin>0.0 "},
             {"<LogicalUnitRangeMax>3.5 ", "<LogicalUnitRangeMax>4.0 "},
             {"<DeviceUnitRangeMin>-224 ", "<DeviceUnitRangeMin>0 "},
             {"<DeviceUnitRangeMax>224 ", "<DeviceUnitRangeMax>1024 "}})
        xml = replaced(xml, from, to);
    ASSERT_TRUE(configure(xml));
    EXPECT_EQ(m_states->take(), "null");
    mm(1.5f, 1);
    EXPECT_EQ(moves(), "384");
    mm(5.0f, 1);
    EXPECT_EQ(moves(), "896");
    EXPECT_EQ(m_states->take(), "384 1280");
}

TEST_F(NPXHandlerTest, TheStepperStrategyParameterReplacesDefaultByAKnownName)
{
    ASSERT_NO_FATAL_FAILURE(bootCalibrated());
    const auto state = [this] {
        return onHandler<std::string>([this] {
            return m_handler->getDefaultStrategy()->getStrategyName() + " " +
                   std::to_string(m_handler->getProfile().getMaximum(100));
        });
    };
    const std::string before = state();
    // The machine's own value names the configured Default: the profile the configuration made
    // (from ReduceSwing) stays.
    parameter(PARI::TAV_NPX_STEPPER_STRATEGY, new PARI::CVariant(std::string("Default")));
    EXPECT_EQ(state(), before);
    parameter(PARI::TAV_NPX_STEPPER_STRATEGY, new PARI::CVariant(std::string("Unknown")));
    EXPECT_EQ(state(), before);
    parameter(PARI::TAV_NPX_STEPPER_STRATEGY, new PARI::CVariant(std::string("Calibrate")));
    const std::string after = state();
    EXPECT_EQ(after.substr(0, 10), "Calibrate ");
    EXPECT_NE(after.substr(10), before.substr(before.find(' ') + 1))
        << "the profile follows the new Default";
    steps(10, 1);
    EXPECT_EQ(moves(), "10");
    EXPECT_EQ(m_stepper.strategy->getStrategyName(), "Calibrate");
}

TEST_F(NPXHandlerTest, AConfigurationThatCannotWorkIsRefusedNamingAttributeAndValue)
{
    const std::string machine = NPXTest::machineConfiguration();
    struct Case
    {
        std::string xml;
        const char* error;
    };
    std::string noBands = machine;
    const size_t from = noBands.find("<StepperCmdTriggerThickness");
    const size_t to = noBands.find("</StepperCmdTriggerThickness>");
    noBands.replace(from, to - from, "<StepperCmdTriggerThickness SIZE=\"0 \">");
    const Case cases[] = {
        {noBands, "StepperCmdTriggerThickness holds no band"},
        {replaced(machine, "<FabricThicknessMin>0.0 ", "<FabricThicknessMin>3 "),
         "StepperCmdTriggerThickness 0: FabricThicknessMin 3 is above FabricThicknessMax 2"},
        {replaced(machine, "\"NPX_EnableThick\"", "\"\""),
         "StepperCmdTriggerThickness 1: UMSWindow is empty"},
        {replaced(machine, "<LogicalUnitRangeMax>3.5 ", "<LogicalUnitRangeMax>-3.5 "),
         "LogicalUnitRangeMin -3.5 equals LogicalUnitRangeMax"},
        {replaced(machine, "<DeviceUnitRangeMax>224 ", "<DeviceUnitRangeMax>-224 "),
         "DeviceUnitRangeMin -224 equals DeviceUnitRangeMax"},
        {replaced(machine, "<StrategyName>\"CurrentOff\"</StrategyName>",
                  "<StrategyName>\"Off\"</StrategyName>"),
         "StepperRampStrategies has no strategy \"CurrentOff\""},
    };
    for (const Case& c : cases)
    {
        CMDITest::CTraceCapture traces;
        EXPECT_FALSE(configure(c.xml)) << c.error;
        EXPECT_EQ(traces.take(CNPXHandler::className),
                  std::string("2 ") + CNPXHandler::className + ": " + c.error);
        EXPECT_EQ(m_states->take(), "") << "a refused configuration reports nothing";
        m_npx->run([this] { m_handler.reset(); });
    }
}

} // namespace NPXHandler
