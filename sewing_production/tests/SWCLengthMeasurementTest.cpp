// The length-measurement coupling on a sewing controller thread in virtual time: the sensor
// callback with a recording length measurement service and a recording in-operation of
// SEW_LMS_CURRENT_LENGTH, the callbacks called from a thread of the length measurement's own;
// the updater against a table processor whose iterator the test moves; the needle position
// observer against the recording controller.
#include "sewing_production/SWC/CSwcLMSSensorCB.h"

#include "actuators/NPXI/CMsgNPXStateChanged.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "sensors_inputs/LMSI/ILengthMeasurementSystem.h"
#include "serialisation/tests/EXMRecordingManager.h"
#include "sewing_control/SWC/CSwcCombinationStarter.h"
#include "sewing_control/SWC/CSwcConfiguration.h"
#include "sewing_control/SWC/CSwcFunctionChainSecuring.h"
#include "sewing_production/SWC/CSwcLMSUpdater.h"
#include "sewing_production/SWC/CSwcNeedlePositionXObserver.h"
#include "sewing_production/SWC/CSwcOperations.h"
#include "sewing_production/SWC/SWCInOperations.h"
#include "sewing_production/tests/SWCTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace swclengthmeasurement
{

using Lines = std::vector<std::string>;
using SWC::CSwcLMSSensorCB;
using SWC::CSwcLMSUpdater;

// The length measurement's service: every call as a line.
class CRecordingLms : public LMSI::ILengthMeasurementSystem
{
public:
    void getValue(LMSI::ILengthMeasurementSystemValueCB*) override { add("getValue"); }
    // Keeps the caller's callback but does not answer it, so a resolution reaches the sensor when
    // a test calls onResolution itself.
    void getResolution(LMSI::ILengthMeasurementSystemResolutionCB* callback) override
    {
        add("getResolution");
        resolutionCB = callback;
    }
    void registerCB(LMSI::ILengthMeasurementSystemCB*) override { add("registerCB"); }
    void changeSensitivity(bool required) override
    {
        add(std::string("changeSensitivity ") + (required ? "true" : "false"));
    }
    void unregisterCB(LMSI::ILengthMeasurementSystemCB*) override { add("unregisterCB"); }

    // Hands over the recorded calls and leaves the list empty, so an expectation on take() covers
    // just the calls since the previous take().
    Lines take()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        Lines taken;
        taken.swap(m_lines);
        return taken;
    }
    LMSI::ILengthMeasurementSystemResolutionCB* resolutionCB = nullptr;

private:
    void add(const std::string& line)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_lines.push_back(line);
    }
    // Guards m_lines, because the sensor may call the service from one thread while the test takes
    // the lines on another.
    std::mutex m_mutex;
    Lines m_lines;
};

// The in-operation of SEW_LMS_CURRENT_LENGTH: each value as "relative <mm>" or "absolute <mm>"
// (to the micrometre),
// and the thread it ran on.
class CLengthInOperation : public SWC::CInOperation
{
public:
    explicit CLengthInOperation(SWC::ISewingController* controller)
        : CInOperation(controller, "CLengthInOperation")
    {
    }
    void notifyChange(const PARI::CParameterPtr& p) override { add("absolute", p); }
    void notifyRelativeChange(const PARI::CParameterPtr& p) override { add("relative", p); }

    // values and threads grow together, one entry per notification. inValues() empties values but
    // not threads, so a later check of the threads still covers the notifications whose values
    // were already taken. total also runs on for the whole test.
    Lines values;
    std::vector<std::thread::id> threads;
    double total = 0.0;

private:
    // Reads the value from the DEFAULT layer and rounds it to three decimals for the text, which
    // hides the float noise of the conversion: 9 counts at 333 um read "2.997". total adds the
    // unrounded value.
    void add(const char* kind, const PARI::CParameterPtr& parameter)
    {
        const double mm = parameter->getValue(PARI::DEFAULT, false)->getDouble();
        char text[32];
        std::snprintf(text, sizeof text, "%.3f", mm);
        values.push_back(std::string(kind) + " " + text);
        threads.push_back(std::this_thread::get_id());
        total += mm;
    }
};

// The table processor that keeps what the updater writes: "p/s <mm>".
class CRecordingProcessor : public SWCTest::CFakeProcessor
{
public:
    Lines written;
    // The updater is expected to write to the TEMP layer, unforced and with action -1. Storing the
    // parameter in controlLinks closes the loop: the next increment is added to the sum just
    // written, which is how 0.5 becomes 0.75 and then 1.
    bool setElementControlLinkValue(const PARI::CParameterPtr& parameter, int pattern, int segment,
                                    int action, bool force, int layer) override
    {
        EXPECT_EQ(action, -1);
        EXPECT_FALSE(force);
        EXPECT_EQ(layer, PARI::TEMP);
        written.push_back(std::to_string(pattern) + "/" + std::to_string(segment) + " " +
                          SWCTest::arg(parameter->getValue(PARI::TEMP, true)->getDouble()));
        controlLinks[parameter->getId()] = parameter;
        return true;
    }
};

// Where the sewing stands: a pattern and a segment the test sets.
using SWCTest::CPosition;

// Builds a fresh parameter on every call, owned by the returned pointer, so the increments a test
// sends share no object with the seeded control link.
PARI::CParameterPtr length(float mm)
{
    return PARI::CParameterPtr(
        new PARI::CParameter(PARI::SEW_LMS_CURRENT_LENGTH, new PARI::CVariant(mm)));
}

class SWCLengthMeasurementTest : public MSGITest::CMessagingFixture
{
protected:
    // The threads come first because everything after them is built on the sewing controller
    // thread. The processor points to m_position, a member of the fixture, so a test moves the
    // sewing position by writing pattern and segment.
    void SetUp() override
    {
        CMessagingFixture::SetUp();
        m_swc = std::make_unique<MSGITest::CTestThread>("SWC", 3);
        m_lmsThread = std::make_unique<MSGITest::CTestThread>("LMS", 4);
        m_processor = std::make_unique<CRecordingProcessor>();
        m_processor->iterator = &m_position;
        m_configuration = std::make_unique<SWC::CSwcConfiguration>();
        m_controller.configuration = m_configuration.get();
        onSwc([this] {
            m_swcThreadId = std::this_thread::get_id();
            // The updater is reached through getInstance(), so it is created anew for a test and
            // deleted in TearDown; otherwise its chart state would carry over into the next test.
            // It has to exist before the sensor, which activates it when switched on.
            CSwcLMSUpdater::createInstance(m_swc->get());
            m_sensor = std::make_unique<CSwcLMSSensorCB>(&m_controller, m_swc->get());
            EXPECT_TRUE(m_sensor->startBehavior());
            m_starter = std::make_unique<SWC::CSwcCombinationStarter>(&m_controller, m_swc->get());
            m_functionChain =
                std::make_unique<SWC::CSwcFunctionChainSecuring>(&m_controller, m_swc->get());
            m_controller.lmsSensorCB = m_sensor.get();
            m_controller.starter = m_starter.get();
            m_controller.functionChain = m_functionChain.get();
            // The recorder takes the place of the registry's own in-operation of the length.
            m_operations = std::make_unique<SWC::CSwcOperations>(&m_controller);
            for (const auto& operation : m_operations->getInOperations())
                if (std::string(operation->getName()) == "CInOpLMSSensor")
                    m_operations->removeInOperation(PARI::SEW_LMS_CURRENT_LENGTH, operation.get());
            // Registered by address: m_inOperation stays a member of the fixture and outlives
            // m_operations, which TearDown resets.
            m_operations->registerInOperation(PARI::SEW_LMS_CURRENT_LENGTH, &m_inOperation);
            m_sensor->setOperations(m_operations.get());
            m_sensor->setLengthMeasurementSystem(&m_lms);
        });
        // Drops the calls made during the setup, so that a test compares just the calls it caused
        // itself.
        m_controller.calls.clear();
    }

    // Takes the objects down on the thread they worked on, the operations before the sensor that
    // uses them and the updater last. The threads follow afterwards, since the cleanup itself
    // still has to run on m_swc.
    void TearDown() override
    {
        onSwc([this] {
            m_operations.reset();
            m_sensor.reset();
            m_functionChain.reset();
            m_starter.reset();
            CSwcLMSUpdater::deleteInstance();
        });
        m_processor.reset();
        m_lmsThread.reset();
        m_swc.reset();
        CMessagingFixture::TearDown();
    }

    // Runs fn on the sewing controller thread and then waits until all threads are idle, so events
    // that fn set off have been handled on return. The helpers below rely on this when they fill a
    // local variable by reference and return it.
    void onSwc(const std::function<void()>& fn)
    {
        m_swc->run(fn);
        OXF::waitAllIdle();
    }

    // The same for the length measurement's thread. Because of the idle wait, it must not be used
    // while the sewing controller thread is being held.
    void onLms(const std::function<void()>& fn)
    {
        m_lmsThread->run(fn);
        OXF::waitAllIdle();
    }

    std::string sensorState()
    {
        std::string name;
        onSwc([&] { name = m_sensor->getCurrentStateName(); });
        return name;
    }

    std::string updaterState()
    {
        std::string name;
        onSwc([&] { name = CSwcLMSUpdater::getInstance().getCurrentStateName(); });
        return name;
    }

    // Swaps the values out on the thread that records them, so no lock is needed and the next call
    // starts from an empty list.
    Lines inValues()
    {
        Lines taken;
        onSwc([&] { taken.swap(m_inOperation.values); });
        return taken;
    }

    // Counts the calls that begin with the name and an opening bracket, so "setMyWaitForLMS(true)"
    // counts for setMyWaitForLMS but a longer name with the same beginning does not. It clears the
    // whole list, not just the matches: a second query for another name would find nothing.
    size_t callsNamed(const std::string& name)
    {
        size_t count = 0;
        onSwc([&] {
            for (const std::string& call : m_controller.calls)
                count += call.rfind(name + "(", 0) == 0 ? 1 : 0;
            m_controller.calls.clear();
        });
        return count;
    }

    // Returns the sensor's own answer. With wait set, a successful switch also shows as
    // setMyWaitForLMS on the controller, with on as its argument.
    bool activate(bool on, bool wait)
    {
        bool answer = false;
        onSwc([&] { answer = m_sensor->setSensorActive(on, wait); });
        return answer;
    }

    void updater(const std::function<void(CSwcLMSUpdater&)>& fn)
    {
        onSwc([&] { fn(CSwcLMSUpdater::getInstance()); });
    }

    std::unique_ptr<MSGITest::CTestThread> m_swc;
    std::unique_ptr<MSGITest::CTestThread> m_lmsThread;
    std::unique_ptr<CRecordingProcessor> m_processor;
    std::unique_ptr<SWC::CSwcConfiguration> m_configuration;
    SWCTest::CRecordingSewingController m_controller;
    CRecordingLms m_lms;
    // Takes the address of m_controller, which is declared above it and therefore already
    // constructed.
    CLengthInOperation m_inOperation{&m_controller};
    CPosition m_position;
    std::unique_ptr<SWC::CSwcOperations> m_operations;
    std::unique_ptr<CSwcLMSSensorCB> m_sensor;
    std::unique_ptr<SWC::CSwcCombinationStarter> m_starter;
    std::unique_ptr<SWC::CSwcFunctionChainSecuring> m_functionChain;
    std::thread::id m_swcThreadId;
};

// 3 counts x 333 um = 999 um; 1000 um / 333 = 3 (integer division). A resolution below 1 is
// kept out (it would divide by zero); 10 million counts at 333 um (3.33e9 um) pass 32 bits.
TEST_F(SWCLengthMeasurementTest, CountsAndMillimetresConvertWithTheLastGoodResolution)
{
    struct SRow
    {
        int32_t reported;
        int32_t resolution;
        int32_t counts;
        float mm;
        float countsMm;
        int32_t mmCounts;
    };
    // The rows depend on their order, as the sensor keeps its resolution from one to the next: 0
    // and -5 leave the 333 of the first row in force, and the last row still uses 10. There -7
    // counts give -70 um = -0.07 mm, and -0.5 mm is -500 um / 10 = -50 counts.
    const SRow rows[] = {
        {333, 333, 3, 1.0F, 0.999F, 3},           {0, 333, 3, 1.0F, 0.999F, 3},
        {-5, 333, 10000000, 1.0F, 3330000.0F, 3}, {10, 10, 3, 1.0F, 0.03F, 100},
        {0, 10, -7, -0.5F, -0.07F, -50},
    };
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.reported);
        onLms([&] { m_sensor->onResolution(row.reported); });
        EXPECT_EQ(m_sensor->getResolution(), row.resolution);
        EXPECT_FLOAT_EQ(m_sensor->countsToMm(row.counts), row.countsMm);
        EXPECT_EQ(m_sensor->mmToCounts(row.mm), row.mmCounts);
    }
}

TEST_F(SWCLengthMeasurementTest, WithoutAServiceSwitchingOnThrowsAndMovesNothing)
{
    // Has to exist before the sensor is switched on, so that it records the exception thrown
    // there.
    EXMTest::CRecordingExm exceptions;
    onSwc([this] { m_sensor->setLengthMeasurementSystem(nullptr); });
    EXPECT_FALSE(activate(true, true));
    EXPECT_EQ(exceptions.thrown(), (Lines{"1 LengthMeasurementSystem NOT available"}));
    EXPECT_EQ(sensorState(), "inactive");
    EXPECT_EQ(updaterState(), "inactiveLMS");
    // Although a wait was asked for, the controller is not told to wait, since no sensor came on
    // that could end it.
    EXPECT_EQ(callsNamed("setMyWaitForLMS"), 0u);
    // Without a service the request is dropped quietly. The list also shows that the service set
    // in SetUp is no longer called.
    onSwc([this] { m_sensor->requestResolution(); });
    EXPECT_TRUE(m_lms.take().empty());
}

TEST_F(SWCLengthMeasurementTest, SwitchingOnRegistersRaisesTheSensitivityAndActivatesTheUpdater)
{
    onSwc([this] { m_sensor->requestResolution(); });
    // Taking the lines here keeps the resolution request out of the comparison after the switch.
    ASSERT_EQ(m_lms.take(), (Lines{"getResolution"}));
    EXPECT_EQ(m_lms.resolutionCB,
              static_cast<LMSI::ILengthMeasurementSystemResolutionCB*>(m_sensor.get()));

    EXPECT_TRUE(activate(true, true));
    EXPECT_EQ(m_controller.calls, (Lines{"setMyWaitForLMS(true)"}));
    // The order counts: the callback is registered before the sensitivity is raised, and on
    // switching off it is unregistered before the sensitivity is lowered.
    EXPECT_EQ(m_lms.take(), (Lines{"registerCB", "changeSensitivity true"}));
    EXPECT_EQ(sensorState(), "active");
    EXPECT_EQ(updaterState(), "idle");
    m_controller.calls.clear();

    EXPECT_TRUE(activate(false, true));
    EXPECT_EQ(m_controller.calls, (Lines{"setMyWaitForLMS(false)"}));
    EXPECT_EQ(m_lms.take(), (Lines{"unregisterCB", "changeSensitivity false"}));
    EXPECT_EQ(sensorState(), "inactive");
    EXPECT_EQ(updaterState(), "inactiveLMS");
}

// The value events are held back on the sewing controller thread while the length measurement
// reports twice: the second increment joins the first, which arrives as their sum.
TEST_F(SWCLengthMeasurementTest,
       IncrementsInQuickSuccessionAddUpAndAbsoluteReadingsComeOnTheSwcThread)
{
    ASSERT_TRUE(activate(true, false));
    m_controller.calls.clear();

    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // Posted rather than run through onSwc, which would wait for an idle state that cannot come
    // before set_value below.
    m_swc->post([released] { released.wait(); });
    // Uses run directly for the same reason: onLms would wait for the blocked sewing controller
    // thread and hang.
    m_lmsThread->run([this] {
        m_sensor->onValueChanged(3);
        m_sensor->onValueChanged(6);
    });
    release.set_value();
    OXF::waitAllIdle();
    // The arguments are increments, not running totals: 3 + 6 = 9 counts, and 9 x 333 um = 2.997
    // mm. No resolution was reported in this test, so 333 is the value the sensor starts with. The
    // joined pair reaches the controller as a single notification.
    EXPECT_EQ(inValues(), (Lines{"relative 2.997"}));
    EXPECT_EQ(callsNamed("valueFromLMSReceived"), 1u);

    // The idle wait between these calls keeps them from being joined. An increment of 0 is passed
    // on as well, and -3 counts give -0.999 mm. The absolute reading converts just its first
    // argument: 1000 x 333 um = 333 mm.
    onLms([this] { m_sensor->onValueChanged(0); });
    onLms([this] { m_sensor->onValueChanged(-3); });
    onLms([this] { m_sensor->onMeasuredValue(1000, -32768, 32767); });
    EXPECT_EQ(inValues(), (Lines{"relative 0.000", "relative -0.999", "absolute 333.000"}));
    EXPECT_EQ(callsNamed("valueFromLMSReceived"), 3u);
    onSwc([this] {
        for (const std::thread::id& id : m_inOperation.threads)
            EXPECT_EQ(id, m_swcThreadId);
    });
}

// Another thread calls the three callbacks while the chart takes the values: every count
// arrives, every reading lands on the sewing controller thread (run under ThreadSanitizer).
TEST_F(SWCLengthMeasurementTest, CallbacksFromAnotherThreadLoseNothing)
{
    ASSERT_TRUE(activate(true, false));
    constexpr int rounds = 2000;
    m_lmsThread->run([this] {
        for (int i = 0; i < rounds; ++i)
        {
            m_sensor->onValueChanged(3);
            // Writes the resolution while counts are being converted. It is the same 333 each
            // time, so the expected sum stays 2000 x 0.999 = 1998 mm.
            if (i % 100 == 0)
                m_sensor->onResolution(333);
        }
        // An absolute reading of 0 exercises the third callback without changing the total.
        m_sensor->onMeasuredValue(0, 0, 0);
    });
    OXF::waitAllIdle();
    onSwc([&] {
        // Increments that arrive together are joined before they are added, so the sum's rounding
        // depends on the timing; a count lost or doubled would move it by a whole 0.999.
        EXPECT_NEAR(m_inOperation.total, rounds * 0.999, 0.1);
        for (const std::thread::id& id : m_inOperation.threads)
            EXPECT_EQ(id, m_swcThreadId);
    });
}

// With the delay at 1, the first update of a segment entered from idle learns the pattern, the
// second (delay run down) the segment; the third is the first recorded: 0.5 + 0.25 = 0.75.
TEST_F(SWCLengthMeasurementTest, TheUpdaterRecordsFromTheThirdIncrementOfASegment)
{
    // The length already stored for the segment, to which the updater adds. Pattern 0 and segment
    // 2 below give the "0/2" in the written lines.
    m_processor->controlLinks[PARI::SEW_LMS_CURRENT_LENGTH] = length(0.5F);
    m_position.pattern = 0;
    m_position.segment = 2;
    updater([](CSwcLMSUpdater& u) {
        u.receiveEvSwcActivateLMS();
        // A large value on purpose: had idle kept it, the sums below would be far off 0.75.
        u.receiveEvSwcUpdateLMSValue(length(9.0F));
    });
    EXPECT_EQ(updaterState(), "idle");
    EXPECT_TRUE(m_processor->written.empty()) << "idle drops the increments";

    updater([](CSwcLMSUpdater& u) {
        u.receiveEvSwcEnterRecordableSegment();
        u.receiveEvSwcUpdateLMSValue(length(0.25F));
        u.receiveEvSwcUpdateLMSValue(length(0.25F));
    });
    EXPECT_EQ(updaterState(), "additionalLMSValue");
    EXPECT_TRUE(m_processor->written.empty());
    updater([](CSwcLMSUpdater& u) { u.receiveEvSwcUpdateLMSValue(length(0.25F)); });
    EXPECT_EQ(m_processor->written, (Lines{"0/2 0.75"}));

    // The exit: the last increment still counts there, then idle drops again.
    updater([](CSwcLMSUpdater& u) {
        // The exit does not leave the recording state at once. The next increment is still added,
        // 0.75 + 0.25 = 1, and takes the updater to idle, where the one after it is dropped.
        u.receiveEvSwcExitRecordableSegment();
        u.receiveEvSwcUpdateLMSValue(length(0.25F));
        u.receiveEvSwcUpdateLMSValue(length(0.25F));
    });
    EXPECT_EQ(m_processor->written, (Lines{"0/2 0.75", "0/2 1"}));
    EXPECT_EQ(updaterState(), "idle");

    updater([](CSwcLMSUpdater& u) {
        // Once deactivated, the updater ignores the entry into a segment too, so the count of
        // written lines stays at two.
        u.receiveEvSwcDeactivateLMS();
        u.receiveEvSwcEnterRecordableSegment();
        u.receiveEvSwcUpdateLMSValue(length(0.25F));
    });
    EXPECT_EQ(updaterState(), "inactiveLMS");
    EXPECT_EQ(m_processor->written.size(), 2u);
}

// The exit is not remembered while the updater waits for its first value: the increment that
// follows takes it on to additionalLMSValue, as if no exit had come, and not back to idle.
TEST_F(SWCLengthMeasurementTest, AnExitBeforeTheFirstIncrementLeavesTheUpdaterWaiting)
{
    updater([](CSwcLMSUpdater& u) {
        u.receiveEvSwcActivateLMS();
        u.receiveEvSwcEnterRecordableSegment();
        u.receiveEvSwcExitRecordableSegment();
    });
    EXPECT_EQ(updaterState(), "waitingOnFirstLMSValue");
    updater([](CSwcLMSUpdater& u) { u.receiveEvSwcUpdateLMSValue(length(0.25F)); });
    EXPECT_EQ(updaterState(), "additionalLMSValue");
}

// A standing machine checks the reported position (10 steps of 0.05 mm from 0); a running one,
// or a report without a position, reaches nothing.
TEST_F(SWCLengthMeasurementTest, ANeedlePositionIsCheckedOnlyWhileTheMachineStands)
{
    std::unique_ptr<SWC::CSwcNeedlePositionXObserver> observer;
    onSwc([&] { observer = std::make_unique<SWC::CSwcNeedlePositionXObserver>(&m_controller); });
    struct SRow
    {
        bool running;
        bool withSteps;
        Lines calls;
    };
    // In the last row 10 steps are 10 x 0.05 = 0.5 mm. The step follows from the ranges sent
    // below, where 90 steps stand for 4.5 mm.
    const SRow rows[] = {
        {true, true, {}},
        {false, false, {}},
        {false, true, {"checkNeedleBarRange(0.5)"}},
    };
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.running);
        onSwc([&] {
            // Sets what the controller answers when the observer asks whether the machine runs,
            // and does so on the controller's thread before the message is sent.
            m_controller.answers["isMachineRunning"] = row.running;
            m_controller.calls.clear();
        });
        onLms([&] {
            MSGI::TMsgSender<NPXI::CMsgNPXStateChanged> sender;
            // An empty nullable stands for a report without a position. The remaining arguments
            // are the same for all rows, so the outcome depends on the row alone.
            sender.send(row.withSteps ? PARI::CNullableValue<int32_t>(10)
                                      : PARI::CNullableValue<int32_t>(),
                        -90, 90, -4.5F, 4.5F, 0, 0.0F);
        });
        Lines checks;
        // Keeps just the range checks, so other calls the observer makes on the controller do not
        // disturb the comparison.
        onSwc([&] {
            for (const std::string& call : m_controller.calls)
                if (call.rfind("checkNeedleBarRange", 0) == 0)
                    checks.push_back(call);
        });
        EXPECT_EQ(checks, row.calls);
    }
    // The observer goes on the thread it was created on, while the controller it refers to still
    // exists. The last message is kept by the message class, so it is reset to keep this position
    // out of later tests.
    onSwc([&] { observer.reset(); });
    NPXI::CMsgNPXStateChanged::resetLastMessage();
}

} // namespace swclengthmeasurement
