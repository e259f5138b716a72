// The shipped service scripts turn the main motor and the steppers of the emulated machine, booted
// in this process on the virtual clock in a fresh copy of the data folder. TestMainMotor runs the
// motor at 300 rpm for 3 s and ends successfully; TestDurationRun, started by the service script
// runner as the service page starts it, runs the motor with a line a second until the page's
// stop, and the test responses reach the bus through the bridge as MsgSrcResponse (what the
// page's state model reads). Both wait for the upper shaft security, which the test arms as the
// panel does for a start key. The motor's speed is read from the emulator's output "aoMainMotor".
#include "cmake/TestSourceRoot.h"
#include "platform/oxf/OXF.h"
#include "runtime/MSBI/CMsgHandler.h"
#include "runtime/MSBI/CMsgSrcResponse.h"
#include "runtime/MSBI/IMsgBusMGR.h"
#include "runtime/SYMI/ERunModes.h"
#include "scripts/CMDI/CCmdExecuter.h"
#include "scripts/CMDI/CMsgCMDOutput.h"
#include "tests/RoadTestSupport.h"
#include "ui_subapps/UICSrc/CUICSrcScriptRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace
{

using Lines = std::vector<std::string>;

// The script output of every session, "<session>: <text>".
class COutputLog : public CMDI::CMsgCMDOutput::CMsgCMDOutputReceiver
{
public:
    void receive(const CMDI::CMsgCMDOutput& message) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(message.getText());
    }
    Lines take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_lines, {});
    }

private:
    std::mutex m_mutex;
    Lines m_lines;
};

// The test responses on the bus, as the page's state model gets them.
class CResponseRecorder : public MSBI::CMsgHandler
{
public:
    CResponseRecorder() { setSubscription(MSBI::CMsgSrcResponse::ID, true); }
    const char* getName() const override { return "ResponseRecorder"; }
    void dispatchMsg(MSBI::IMsg& message) override
    {
        if (auto* response = dynamic_cast<MSBI::CMsgSrcResponse*>(&message))
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_responses.push_back(response->getResponse());
        }
    }
    std::vector<int32_t> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_responses, {});
    }

private:
    std::mutex m_mutex;
    std::vector<int32_t> m_responses;
};

// What a test plays with on the probe thread: the script output of every session.
struct CScriptProbe
{
    COutputLog output;
};

using t52road::kSteppers;

class ServiceScriptsRoad : public t52road::CProbedMachineTest<CScriptProbe>
{
protected:
    void SetUp() override
    {
        CProbedMachineTest::SetUp();
        m_responses.registerAtMsgBus(1);
        OXF::waitAllIdle();
        // The boot's own placing of the steppers (the sewing controller's first work feed and
        // thread tension, which wait for their windows) may still be under way: the tests start
        // once every stepper has stood still for half a second.
        if (m_probe)
            t52road::steppersAtRest();
        // What the boot's scripts wrote (the sewing controller's shaft control stopping).
        if (m_probe)
            m_probe->output.take();
    }

    void TearDown() override
    {
        if (m_responses.isRegistered() && MSBI::IMsgBusMGR::findMsgBus() != nullptr)
            m_responses.unregisterFromMsgBus();
        CProbedMachineTest::TearDown();
    }

    static double motorSpeed() { return t52road::graph("aoMainMotor"); }

    void stepMs(uint32_t ms)
    {
        OXF::stepMs(ms);
        OXF::waitAllIdle();
    }

    Lines takeOutput() { return m_probe->output.take(); }

    CResponseRecorder m_responses;
};

TEST(ServiceScriptsFiles, TheMotorScriptsAreWellFormedXml)
{
    const char* source = t52test::sourceRoot();
    const std::string folder =
        std::string(source != nullptr ? source : ".") + "/data/servicescriptsstandard/";
    for (const char* name :
         {"TestMainMotor.xml", "TestDurationRun.xml", "checkouttests.xml", "_aborted.xml",
          "TestSteppingMotorAllPinningPosition.xml", "TestBobbinWinderMotor.xml",
          "TestThreadCutting.xml", "TestStartStopUnit.xml"})
        EXPECT_EQ(0, std::system(("xmllint --noout '" + folder + name + "'").c_str())) << name;
}

TEST_F(ServiceScriptsRoad, TheMainMotorTestTurnsTheMotorForThreeSecondsAndSucceeds)
{
    t52road::CScriptOutcome outcome;
    m_thread->run([&] {
        auto* executer = new CMDI::CCmdExecuter(m_thread->get());
        ASSERT_TRUE(executer->load("servicescriptsstandard.zip|TestMainMotor.xml"));
        executer->execute(&outcome, true);
    });
    // The script waits for the operator's start key, which arms the upper shaft security.
    ASSERT_TRUE(t52road::armSecurity(*m_thread));
    stepMs(1000);
    EXPECT_GT(motorSpeed(), 0.0);
    EXPECT_EQ(
        (Lines{"Main motor test: starting at 300 rpm", "Main motor test: running at 300 rpm"}),
        takeOutput());
    stepMs(1500);
    EXPECT_GT(motorSpeed(), 0.0);
    EXPECT_EQ(0, outcome.outcome.load());
    stepMs(1000);
    EXPECT_EQ(1, outcome.outcome.load());
    EXPECT_EQ((Lines{"Main motor test: stopping", "Main motor test: stopped"}), takeOutput());
    EXPECT_EQ(0.0, motorSpeed());
}

TEST_F(ServiceScriptsRoad, TheDurationRunTurnsTheMotorUntilThePageStopsIt)
{
    UICSrc::CUICSrcScriptRunner* runner = nullptr;
    m_thread->run([&] {
        runner = new UICSrc::CUICSrcScriptRunner();
        runner->addRef();
    });
    const auto shown = [&] {
        std::string text;
        m_thread->run([&] { text = runner->getTextProvider()->getText(); });
        return text;
    };
    const auto command = [&](int32_t code) {
        m_thread->run([&] { runner->run(SYMI::Service, SYMI::TestDurationRun, code); });
        OXF::waitAllIdle();
    };

    command(0);
    EXPECT_EQ(std::vector<int32_t>{1}, m_responses.take());
    ASSERT_TRUE(t52road::armSecurity(*m_thread));
    stepMs(2500);
    EXPECT_EQ("Duration run: running at 300 rpm", shown());
    EXPECT_GT(motorSpeed(), 0.0);
    // A line a second: the first at the start, then one after each second.
    EXPECT_EQ(Lines(3, "Duration run: running at 300 rpm"), takeOutput());

    command(2);
    stepMs(500);
    EXPECT_EQ("Successful!", shown());
    EXPECT_EQ(std::vector<int32_t>{3}, m_responses.take());
    EXPECT_EQ((Lines{"Duration run: stopping", "Duration run: stopped"}), takeOutput());
    stepMs(500);
    EXPECT_EQ(0.0, motorSpeed());
    m_thread->run([&] { runner->release(); });
}

struct SMotorScript
{
    const char* script;
    // The emulator's point of the stepper; null for a motor the machine lacks.
    const char* point;
    const char* lastLine;
};

std::ostream& operator<<(std::ostream& out, const SMotorScript& row)
{
    return out << row.script;
}

const SMotorScript MotorScripts[] = {
    {"TestSteppingMotorNPX", "stNeedlePositionX", "Stitch width stepper: back at the start"},
    {"TestSteppingMotorFFY", "stFabricFeedY", "Stitch length stepper: back at the start"},
    {"TestSteppingMotorTTA", "stThreadTension", "Thread tension stepper: back at the start"},
    {"TestSteppingMotorCNS", "stConsole", "Console stepper: back at the start"},
    {"TestSteppingMotorPFP", "stPresserFoot", "Presser foot stepper: back at the start"},
    {"TestSteppingMotorUFY", nullptr, "This machine has no dual feed stepping motor"},
    {"TestSteppingMotorFFX", nullptr, "This machine has no sideways motion stepping motor"},
};

// The stepping-motor tests of the motor pages, one row each: the emulated stepper moves to both
// sides of where it stood and back, and the test passes; "$abort" set after its first move sends
// it back to its start with "Test aborted" as its last line, and it fails. The tests of the
// motors this machine lacks say so and fail.
class ServiceMotorScriptsRoad : public ServiceScriptsRoad,
                                public ::testing::WithParamInterface<SMotorScript>
{
protected:
    // Starts the member on the probe's thread; the executer ends itself.
    CMDI::CCmdExecuter* launch(t52road::CScriptOutcome& outcome)
    {
        CMDI::CCmdExecuter* executer = nullptr;
        m_thread->run([&] {
            executer = new CMDI::CCmdExecuter(m_thread->get());
            const std::string member =
                std::string("servicescriptsstandard.zip|") + GetParam().script + ".xml";
            const bool loaded = executer->load(member.c_str());
            EXPECT_TRUE(loaded);
            if (loaded)
                executer->execute(&outcome, true);
            else
            {
                delete executer;
                executer = nullptr;
            }
        });
        return executer;
    }
    // Steps the clock tick by tick until the script ends; the positions of the stepper seen.
    std::vector<double> runToEnd(t52road::CScriptOutcome& outcome, int maxTicks = 3000)
    {
        std::vector<double> positions;
        for (int tick = 0; tick < maxTicks && outcome.outcome.load() == 0; ++tick)
        {
            OXF::stepTicks(1);
            OXF::waitAllIdle();
            if (GetParam().point != nullptr)
                positions.push_back(t52road::graph(GetParam().point));
        }
        return positions;
    }
};

TEST_P(ServiceMotorScriptsRoad, TheShippedMemberIsWellFormed)
{
    const char* source = t52test::sourceRoot();
    const std::string file = std::string(source != nullptr ? source : ".") +
                             "/data/servicescriptsstandard/" + GetParam().script + ".xml";
    EXPECT_EQ(0, std::system(("xmllint --noout '" + file + "'").c_str()));
}

TEST_P(ServiceMotorScriptsRoad, ItMovesItsStepperBothWaysAndBackAndPasses)
{
    const SMotorScript& row = GetParam();
    const double start = row.point != nullptr ? t52road::graph(row.point) : 0.0;
    t52road::CScriptOutcome outcome;
    ASSERT_NE(launch(outcome), nullptr);
    const std::vector<double> positions = runToEnd(outcome);
    const Lines lines = takeOutput();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), row.lastLine);
    if (row.point == nullptr)
    {
        EXPECT_EQ(outcome.outcome.load(), -1);
        return;
    }
    EXPECT_EQ(outcome.outcome.load(), 1);
    ASSERT_FALSE(positions.empty());
    EXPECT_GT(*std::max_element(positions.begin(), positions.end()), start);
    EXPECT_LT(*std::min_element(positions.begin(), positions.end()), start);
    EXPECT_NEAR(positions.back(), start, 1e-9); // sums of quarter steps, not exact
}

// The rows whose test moves a stepper.
class ServiceStepperScriptsRoad : public ServiceMotorScriptsRoad
{
};

TEST_P(ServiceStepperScriptsRoad, StoppedAfterItsFirstMoveItGoesBackAndFails)
{
    const SMotorScript& row = GetParam();
    const double start = t52road::graph(row.point);
    t52road::CScriptOutcome outcome;
    CMDI::CCmdExecuter* executer = launch(outcome);
    ASSERT_NE(executer, nullptr);
    for (int tick = 0; tick < 200 && t52road::graph(row.point) == start; ++tick)
    {
        OXF::stepTicks(1);
        OXF::waitAllIdle();
    }
    ASSERT_NE(t52road::graph(row.point), start) << "the first move";
    m_thread->run([&] { executer->setSessionVariable("$abort", 1.0); });
    // The test notices within 100 ms.
    for (int tick = 0; tick < 10 && outcome.outcome.load() == 0; ++tick)
    {
        OXF::stepTicks(1);
        OXF::waitAllIdle();
    }
    EXPECT_EQ(outcome.outcome.load(), -1);
    EXPECT_NEAR(t52road::graph(row.point), start, 1e-9);
    const Lines lines = takeOutput();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Test aborted");
}

// The pinning test holds all five steppers at their pinning positions until it is stopped, then
// brings them back and passes, so OK can confirm it.
TEST_F(ServiceScriptsRoad, ThePinningTestHoldsTheSteppersUntilStoppedAndBringsThemBack)
{
    const std::vector<std::string> points(std::begin(kSteppers), std::end(kSteppers));
    std::vector<double> start;
    for (const std::string& point : points)
        start.push_back(t52road::graph(point.c_str()));
    t52road::CScriptOutcome outcome;
    CMDI::CCmdExecuter* executer = nullptr;
    m_thread->run([&] {
        executer = new CMDI::CCmdExecuter(m_thread->get());
        ASSERT_TRUE(
            executer->load("servicescriptsstandard.zip|TestSteppingMotorAllPinningPosition.xml"));
        executer->execute(&outcome, true);
    });
    stepMs(2000);
    EXPECT_EQ(outcome.outcome.load(), 0) << "held until stopped";
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_NE(t52road::graph(points[i].c_str()), start[i]) << points[i];
    EXPECT_EQ(takeOutput(), (Lines{"All steppers: to the pinning positions",
                                   "All steppers in pinning position"}));
    m_thread->run([&] { executer->setSessionVariable("$abort", 1.0); });
    stepMs(100);
    EXPECT_EQ(outcome.outcome.load(), 1);
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_NEAR(t52road::graph(points[i].c_str()), start[i], 1e-9) << points[i];
    EXPECT_EQ(takeOutput(), Lines{"All steppers: back at the start"});
}

INSTANTIATE_TEST_SUITE_P(EveryMotor, ServiceMotorScriptsRoad, ::testing::ValuesIn(MotorScripts),
                         [](const ::testing::TestParamInfo<SMotorScript>& info) {
                             return std::string(info.param.script);
                         });
INSTANTIATE_TEST_SUITE_P(EveryStepper, ServiceStepperScriptsRoad,
                         ::testing::ValuesIn(MotorScripts, MotorScripts + 5),
                         [](const ::testing::TestParamInfo<SMotorScript>& info) {
                             return std::string(info.param.script);
                         });

} // namespace
