// The shipped calibration tests of the adjustments pages on the emulated machine, booted in this
// process on the virtual clock in a fresh copy of the data folder: each member loads, passes with
// the emulator's defaults (the start-stop unit's slider pushed to each end as it asks), leaves
// its stepper standing on its reference and sends what it found as change requests, in order;
// "$abort" set while one waits for the technician or the gauge, or while its stepper is still
// on its way, ends it within 200 ms, with "Test aborted" and a failure, or, for the adjustment
// that runs until stopped, with a pass.
#include "cmake/TestSourceRoot.h"
#include "emulator/PFEI/CMsgPFEChangeItemValue.h"
#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/EParameterId.h"
#include "scripts/CMDI/CCmdExecuter.h"
#include "scripts/CMDI/CMsgCMDOutput.h"
#include "tests/RoadTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace servicecalibrationscripts
{

using Lines = std::vector<std::string>;

// On the probe thread: the script output ("<text>") and the change requests of the calibrated
// parameters ("<id> <value>"), each in order.
class CCalibrationProbe : public CMDI::CMsgCMDOutput::CMsgCMDOutputReceiver,
                          public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver
{
public:
    CCalibrationProbe()
    {
        PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::subscribeAll(true);
    }
    using CMDI::CMsgCMDOutput::CMsgCMDOutputReceiver::receive;
    using PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::receive;
    void receive(const CMDI::CMsgCMDOutput& message) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_output.push_back(message.getText());
    }
    void receive(const PARI::CMsgPARChangeParameter& message) override
    {
        static const std::set<int> Calibrated = {PARI::SRC_TTA_DEVICE_UNIT_RANGE_MIN,
                                                 PARI::SRC_TTA_DEVICE_UNIT_RANGE_MAX,
                                                 PARI::TAV_PFP_SPRING_RATE,
                                                 PARI::TAV_PFP_CALIBRATION_POSITION,
                                                 PARI::SRC_CALIBRATION_SSU_MIN_VALUE_CORRECTION,
                                                 PARI::SRC_CALIBRATION_SSU_MAX_VALUE_CORRECTION,
                                                 PARI::SRC_TTA_LOWER_TENSION_STEPS,
                                                 PARI::SRC_TTA_HIGHER_TENSION_STEPS};
        const PARI::CParameterPtr parameter = message.getParameter();
        if (Calibrated.count(parameter->getId()) == 0)
            return;
        const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
        std::string text = "?";
        if (value != nullptr && value->isLong())
            text = std::to_string(value->getLong());
        else if (value != nullptr && value->isFloat())
            text = std::to_string(value->getFloat()).substr(0, 4);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back(std::to_string(parameter->getId()) + " " + text);
    }
    Lines takeOutput()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_output, {});
    }
    Lines takeRequests()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_requests, {});
    }

private:
    std::mutex m_mutex;
    Lines m_output;
    Lines m_requests;
};

struct SCalibration
{
    const char* script;
    // The emulator's stepper and its reference input.
    const char* stepper;
    const char* reference;
    const char* lastLine;
    Lines requests;
    // Guides an adjustment until it is stopped, then passes.
    bool untilStopped = false;
};

std::ostream& operator<<(std::ostream& out, const SCalibration& row)
{
    return out << row.script;
}

const SCalibration Calibrations[] = {
    {"CalibrateTTA",
     "stThreadTension",
     "eDI_CalibrationPosTTS",
     "Thread tension: range to 900 steps",
     {"375 0", "376 900"}},
    {"CalibrateHookUnlockPosition",
     "stConsole",
     "eDI_CalibrationPosCNS",
     "Console stepper: on the reference",
     {}},
    {"CalibrationPresserFootHeight", "stPresserFoot", "diPfpOverlift", nullptr, {}},
    // The gauge reads 3000 + 640 x (8 - height) mN below its top at 8 mm (the machine file's
    // foot spring); the two readings lie 4 mm (158 steps of 1/39.5 mm) apart, both below the
    // top: 2560 mN gained, 2560 / 4000 = 0.64 N/mm.
    {"CalibrationPresserFootPressure",
     "stPresserFoot",
     "diPfpOverlift",
     "Spring rate 0.64 N/mm",
     {"331 0.64"}},
    {"CalibrateStartStopUnit", nullptr, nullptr, "Start-stop unit calibrated", {"271 ?", "272 ?"}},
    {"AdjustThreadTension", nullptr, nullptr, "Thread tension adjusted", {"427 ?", "428 ?"}, true},
};

class ServiceCalibrationScriptsRoad : public t52road::CProbedMachineTest<CCalibrationProbe>,
                                      public ::testing::WithParamInterface<SCalibration>
{
protected:
    void SetUp() override
    {
        CProbedMachineTest::SetUp();
        OXF::waitAllIdle();
        // A calibration's stepper is compared at rest on its reference: the boot's own placing
        // of the steppers (the thread tension follows the sewing controller's first requests at
        // a time the load decides) is over first.
        if (m_probe)
            t52road::steppersAtRest();
        if (m_probe)
        {
            m_probe->takeOutput();
            m_probe->takeRequests();
        }
    }

    // Starts the member on the probe's thread; stopAtOnce: "$abort" set once it has reset the
    // variable and begun its first step.
    CMDI::CCmdExecuter* launch(t52road::CScriptOutcome& outcome, bool stopAtOnce = false)
    {
        CMDI::CCmdExecuter* executer = nullptr;
        m_thread->run([&] {
            executer = new CMDI::CCmdExecuter(m_thread->get());
            const std::string member =
                std::string("servicescriptsstandard.zip|") + GetParam().script + ".xml";
            if (!executer->load(member.c_str()))
            {
                ADD_FAILURE() << member << " loads";
                delete executer;
                executer = nullptr;
                return;
            }
            executer->execute(&outcome, true);
        });
        // Without a tick the script runs up to its first wait: it has reset "$abort" and its
        // first step is under way.
        OXF::waitAllIdle();
        if (stopAtOnce && executer != nullptr)
        {
            EXPECT_EQ(outcome.outcome.load(), 0) << "ended before it could be stopped";
            if (outcome.outcome.load() == 0)
                m_thread->run([&] { executer->setSessionVariable("$abort", 1.0); });
        }
        return executer;
    }
    // Steps until the script ends; the start-stop unit's slider is pushed to the end each
    // prompt names, as the technician does (the emulator's slider item, 0 to 185).
    void runToEnd(t52road::CScriptOutcome& outcome, int maxTicks = 3000)
    {
        for (int tick = 0; tick < maxTicks && outcome.outcome.load() == 0; ++tick)
        {
            OXF::stepTicks(1);
            OXF::waitAllIdle();
            for (const std::string& line : m_probe->takeOutput())
            {
                m_lines.push_back(line);
                if (line == "Push the slider to its lower end")
                    setSlider(0.0);
                else if (line == "Push the slider to its upper end")
                    setSlider(185.0);
            }
        }
    }
    void setSlider(double value)
    {
        m_thread->run([value] {
            PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender sender;
            sender.send("SsuSlider", value);
        });
    }
    Lines takeLines()
    {
        for (const std::string& line : m_probe->takeOutput())
            m_lines.push_back(line);
        return std::exchange(m_lines, {});
    }
    // No stepper's position changes over 20 ticks.
    static bool standing()
    {
        const auto positions = [] {
            std::vector<double> at;
            for (const char* point : t52road::kSteppers)
                at.push_back(t52road::graph(point));
            return at;
        };
        const std::vector<double> at = positions();
        for (int tick = 0; tick < 20; ++tick)
        {
            OXF::stepTicks(1);
            OXF::waitAllIdle();
            if (positions() != at)
                return false;
        }
        return true;
    }

    Lines m_lines;
};

TEST_P(ServiceCalibrationScriptsRoad, TheShippedMemberIsWellFormed)
{
    const char* source = t52test::sourceRoot();
    const std::string file = std::string(source != nullptr ? source : ".") +
                             "/data/servicescriptsstandard/" + GetParam().script + ".xml";
    EXPECT_EQ(0, std::system(("xmllint --noout '" + file + "'").c_str()));
}

TEST_P(ServiceCalibrationScriptsRoad, ItPassesOnTheReferenceAndSendsWhatItFound)
{
    const SCalibration& row = GetParam();
    t52road::CScriptOutcome outcome;
    CMDI::CCmdExecuter* executer = launch(outcome);
    ASSERT_NE(executer, nullptr);
    if (row.untilStopped)
    {
        runToEnd(outcome, 300);
        EXPECT_EQ(outcome.outcome.load(), 0) << "held until stopped";
        m_thread->run([&] { executer->setSessionVariable("$abort", 1.0); });
    }
    runToEnd(outcome);
    const Lines lines = takeLines();
    EXPECT_EQ(outcome.outcome.load(), 1) << ::testing::PrintToString(lines);
    ASSERT_FALSE(lines.empty());
    if (row.lastLine != nullptr)
    {
        EXPECT_EQ(lines.back(), row.lastLine);
    }
    Lines requests = m_probe->takeRequests();
    // A measured value is not known beforehand: only that it was sent.
    for (size_t i = 0; i < requests.size() && i < row.requests.size(); ++i)
        if (row.requests[i].back() == '?')
            requests[i] = requests[i].substr(0, requests[i].find(' ')) + " ?";
    EXPECT_EQ(requests, row.requests);
    if (row.stepper != nullptr)
    {
        EXPECT_EQ(t52road::graph(row.reference), 1.0) << "on the reference";
        EXPECT_TRUE(standing());
    }
}

// "$abort" set while the script waits for the technician or the gauge, or while its stepper runs
// towards its reference, ends it within 200 ms with "Test aborted", nothing sent and the stepper
// standing. Without a tick a move makes the steps of its first 10 ms and then waits for the
// emulator's ticks, so the script waits in a move that has begun.
TEST_P(ServiceCalibrationScriptsRoad, StoppedWhileItWaitsOrMovesItEndsWithin200ms)
{
    const SCalibration& row = GetParam();
    t52road::CScriptOutcome outcome;
    const double from = row.stepper != nullptr ? t52road::graph(row.stepper) : 0.0;
    CMDI::CCmdExecuter* executer = launch(outcome, row.stepper == nullptr);
    ASSERT_NE(executer, nullptr);
    if (row.stepper != nullptr)
    {
        ASSERT_EQ(outcome.outcome.load(), 0) << "ended before it could be stopped";
        const Lines before = takeLines();
        ASSERT_FALSE(before.empty());
        const std::string& last = before.back();
        EXPECT_TRUE(last.ends_with(": below the reference") ||
                    last.ends_with(": across the reference"))
            << last;
        EXPECT_NE(t52road::graph(row.stepper), from) << "the move has begun";
        m_thread->run([&] { executer->setSessionVariable("$abort", 1.0); });
    }
    runToEnd(outcome, 20); // within 200 ms
    EXPECT_EQ(outcome.outcome.load(), row.untilStopped ? 1 : -1);
    if (row.untilStopped)
        return;
    const Lines lines = takeLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Test aborted");
    EXPECT_EQ(m_probe->takeRequests(), Lines{}) << "nothing found, nothing sent";
    EXPECT_TRUE(standing()) << "no stepper moves";
}

INSTANTIATE_TEST_SUITE_P(EveryCalibration, ServiceCalibrationScriptsRoad,
                         ::testing::ValuesIn(Calibrations),
                         [](const ::testing::TestParamInfo<SCalibration>& info) {
                             return std::string(info.param.script);
                         });

} // namespace servicecalibrationscripts
