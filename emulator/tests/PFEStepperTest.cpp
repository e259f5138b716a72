// The simulated stepper: its phase model at the limits, the stepwise and table moves, ramp moves
// through the listener and towards a sensor modelled in the graph, the motion-time list, the
// programming errors, and the machine's own steppers against their stops.
#include "PFETestSupport.h"

#include "emulator/PFE/CStepperOutputPoint.h"
#include "io/IOP/CIOPointMGR.h"
#include "io/IOPI/CStepperRampStrategySetCurrentTable.h"
#include "io/IOPI/IDigitalInput.h"
#include "io/IOPI/IInterruptCB.h"

namespace
{

using namespace PFETest;

// Records every value the stepper's position passes through.
class CTrace : public PFE::COutputExpression
{
public:
    const char* getName() const override { return "TestTrace"; }
    // With a Reduction of 1 a position of 1.0 is one cycle of 16 quarter steps, so the trace holds
    // whole numbers of quarter steps.
    void onValueChanged(double value) override { values.push_back(value * 16.0); }
    std::vector<double> values;
};

// Takes both kinds of report: interrupts are counted, and the last motion-done report is kept as
// text, "1 -3" standing for completed with a step count of -3.
class CDone : public IOPI::IInterruptCB, public IOPI::IStepper::IStepperMotionDoneCB
{
public:
    void onInterrupt() override { ++interrupts; }
    void onMotionDone(bool completed, int32_t steps) override
    {
        done = std::to_string(completed) + " " + std::to_string(steps);
    }
    int interrupts = 0;
    // Stays empty until the first onMotionDone(), which is how the tests tell that nothing has
    // been reported yet.
    std::string done;
};

// A ramp of its own: optionally a current table, divisor 4 (quarter steps), and the step
// durations given, one step each.
class CTestRamp : public IOPI::IStepperRampStrategy
{
public:
    // Without the table flag the ramp names no current table to its listener, which makes
    // doExecuteMotion() answer false.
    CTestRamp(std::vector<uint16_t> durations, bool table, uint16_t divisor = 4)
        : m_durations(std::move(durations)), m_table(table), m_divisor(divisor)
    {
        // The recorder learns a table's size from the strategy that sets it.
        m_tableOwner.setTable(0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    }
    const char* getName() const override { return "TestRamp"; }
    // Steps and time come in as what is still to do and go out as what is left: 2 steps and 1000
    // us with durations {100, 100} leave 0 and 800. Without a callback it only counts.
    void calculate(int32_t& steps, int32_t& time, IStepperRampCB* callback) override
    {
        if (callback != nullptr)
        {
            if (m_table)
            {
                // The table is set in slot 0 before that slot is chosen for use.
                callback->setCurrentTable(m_tableOwner.getTable().data(), 0, &m_tableOwner);
                callback->useCurrentTable(0);
            }
            // The divisor comes before the first step, as it says how far each step goes; 4 makes
            // them quarter steps.
            callback->setStepDivisor(m_divisor);
        }
        for (uint16_t duration : m_durations)
        {
            // A motion shorter than the list ends here, so no more steps go out than were asked
            // for.
            if (steps == 0)
            {
                break;
            }
            if (callback != nullptr)
            {
                callback->step(duration);
            }
            --steps;
            time -= duration;
        }
    }
    int32_t getStepCount() override { return static_cast<int32_t>(m_durations.size()); }

private:
    IOPI::CStepperRampStrategySetCurrentTable m_tableOwner;
    std::vector<uint16_t> m_durations;
    bool m_table;
    uint16_t m_divisor;
};

// With a Reduction of 1 the limits and the initial position are in whole cycles: 0.5 is 8 quarter
// steps.
std::string stepper(const std::string& min, const std::string& max, const std::string& initial)
{
    return node("Motor", "StepperOutputPoint",
                {attribute("PointId", "String", "stMotor"),
                 attribute("Description", "String", "motor"),
                 attribute("RangeMin", "UnsignedInteger", "0"),
                 attribute("RangeMax", "UnsignedInteger", "65535"),
                 attribute("SynchStep", "UnsignedInteger", "0"),
                 attribute("Reduction", "Float", "1"), attribute("InitialValue", "Float", initial),
                 attribute("MinValue", "Float", min), attribute("MaxValue", "Float", max)});
}

// Fixture that drives the motor from the test's own thread, through the interface found in the
// point registry, and checks it on the graph's node.
class PFEStepperTest : public CEmulatorFixture
{
protected:
    void SetUp() override
    {
        CEmulatorFixture::SetUp();
        // In this style googletest starts the test program again for each death test rather than
        // going on in a bare fork, which matters because the emulator has a thread of its own
        // running.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // Makes the type name known to the graph loader, so it has to come before the first load.
        PFE::CExpressionFactory::addTestType("TestTrace", [] {
            return static_cast<SERI::IComplexType*>(static_cast<PFE::CExpression*>(new CTrace()));
        });
        // The registry has to exist before a graph is loaded, since the graph's points are looked
        // up in it afterwards.
        IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR());
    }
    void TearDown() override
    {
        // The graph goes first and the registry that its points are entered in after it.
        CEmulatorFixture::TearDown();
        IOPI::IIOPointMGR::deleteInstance();
    }

    // The motor, a trace of its position in quarter steps and a light barrier at 0.45.
    void loadMotor(const std::string& min = "-10", const std::string& max = "10",
                   const std::string& initial = "0")
    {
        // 0.45 lies at 7.2 quarter steps, so the barrier reads 0 up to quarter step 7 (0.4375) and
        // 1 from quarter step 8 (0.5) on.
        ASSERT_TRUE(
            load(file({stepper(min, max, initial),
                       node("Trace", "TestTrace", {}, {reference("Value", "Motor")}),
                       node("Barrier", "DigitalInputPoint",
                            {attribute("PointId", "String", "diBarrier"),
                             attribute("Description", "String", "barrier"),
                             attribute("RangeMin", "UnsignedInteger", "0"),
                             attribute("RangeMax", "UnsignedInteger", "1")},
                            {node("Value", "AGreaterThanBComparsion", {},
                                  {reference("AValue", "Motor"), constant("BValue", "0.45")})})})))
            << errorText();
        motor = IOPI::IExtendedStepper::castFrom(
            IOPI::IIOPointMGR::getInstance()->getIOPoint("stMotor"));
        ASSERT_NE(motor, nullptr);
        barrier = IOPI::IDigitalInput::castFrom(
            IOPI::IIOPointMGR::getInstance()->getIOPoint("diBarrier"));
    }
    PFE::CStepperOutputPoint& point() { return as<PFE::CStepperOutputPoint>("Motor"); }
    std::vector<double>& trace() { return as<CTrace>("Trace").values; }

    // Both point into the loaded graph, so they are good only while that graph lives, and the test
    // does not delete them.
    IOPI::IExtendedStepper* motor = nullptr;
    IOPI::IDigitalInput* barrier = nullptr;
    CDone done;
};

const uint16_t kOneEntry[] = {500, 0};

TEST_F(PFEStepperTest, QuarterAndFullStepsMoveThePhaseAndThePosition)
{
    loadMotor();
    ASSERT_TRUE(motor->moveWithCB(&done, kOneEntry, 2, 0, true, 1, false, 0, 0, 0));
    EXPECT_EQ(point().getPhase(), 1);
    EXPECT_EQ(point().getPosition(), 1.0 / 16);
    ASSERT_TRUE(motor->moveWithCB(&done, kOneEntry, 2, 0, false, 1, false, 0, 0, 0));
    // Mode 0 takes full steps of four quarter steps: 4 x 4 = 16 is one whole cycle, so the phase
    // is back at 0 while the position has grown by 1.0.
    ASSERT_TRUE(motor->moveWithCB(&done, kOneEntry, 0, 0, true, 4, false, 0, 0, 0));
    EXPECT_EQ(point().getPhase(), 0);
    EXPECT_EQ(point().getPosition(), 1.0);
    // One interrupt for each of the three moves, whatever their length.
    EXPECT_EQ(done.interrupts, 3);
}

TEST_F(PFEStepperTest, AStepBeyondTheStopLosesAWholeCycle)
{
    // The motor starts on its upper stop, and the lower one is more than a cycle away, so there is
    // room to fall back.
    loadMotor("-1", "0.5", "0.5");
    // Phase 8 given: the position stays 0.5.
    ASSERT_TRUE(motor->moveWithCB(nullptr, kOneEntry, 2, 0, true, 0, true, 8, 0, 0));
    EXPECT_EQ(point().getPosition(), 0.5);
    ASSERT_TRUE(motor->moveWithCB(nullptr, kOneEntry, 2, 0, true, 1, false, 0, 0, 0));
    // The step would lead to 9/16 = 0.5625, beyond 0.5, so a whole cycle is taken off: 0.5625 - 1
    // = -0.4375.
    EXPECT_EQ(point().getPosition(), -0.4375);
}

using PFEStepperDeathTest = PFEStepperTest;

// Each EXPECT_DEATH body runs in a child process, so what it sets on the motor does not reach the
// next one; every body starts from the motor as loaded. googletest runs suites whose name ends in
// DeathTest before the others.
TEST_F(PFEStepperDeathTest, ProgrammingErrorsStopTheProgram)
{
    // The range is half a cycle wide. One step up gives 0.5625, and a cycle less gives -0.4375,
    // below the lower stop of 0, so no position is left.
    loadMotor("0", "0.5", "0.5");
    EXPECT_DEATH(
        {
            (void)motor->moveWithCB(nullptr, kOneEntry, 2, 0, true, 0, true, 8, 0, 0);
            (void)motor->moveWithCB(nullptr, kOneEntry, 2, 0, true, 1, false, 0, 0, 0);
        },
        "cannot stay inside");
    EXPECT_DEATH((void)motor->getMotionTime(10, 1, 0, 0), "before any step-time table");
    EXPECT_DEATH(
        {
            (void)motor->moveWithResult(4, 0, true, 0);
            motor->startMove();
        },
        "step mode 0");
    // The divisor reaches the motor through the ramp's listener, so it takes a ramp and a motion
    // to provoke this.
    EXPECT_DEATH(
        {
            motor->setRampStrategy(IOPI::IStepperRampStrategyPtr(new CTestRamp({100}, true, 3)));
            (void)motor->doPrepareMotion(1, 1000);
            (void)motor->doExecuteMotion(nullptr);
        },
        "step divisor 3");
    // An edge is asked for without a sensor to watch. With eNoEdge a null sensor is accepted, as a
    // later test shows.
    EXPECT_DEATH(
        {
            motor->setRampStrategy(IOPI::IStepperRampStrategyPtr(new CTestRamp({100}, true)));
            (void)motor->doPrepareMotion(1, 1000);
            (void)motor->doExecuteMotionToSensor(1, nullptr, nullptr);
        },
        "without a sensor");
    // The list needs one entry more than acceleration and deceleration have together, so 100
    // entries here ask for 101.
    std::vector<uint32_t> times(100, 1000000);
    EXPECT_DEATH(
        {
            IOPI::IStepper::CStepTimeTables tables;
            tables.acceleration = times.data();
            tables.accelerationLength = 100;
            motor->setStepTimeTables(tables);
        },
        "limit of 100 entries");
    // No step-time table has been set here either, so the step mode has to be checked before the
    // table for this message to appear.
    EXPECT_DEATH((void)motor->getMotionTime(10, 2, 0, 0), "step mode than 1");
}

TEST_F(PFEStepperTest, AStepwiseMoveTakesHalfStepsFromEvenPhasesAndQuarterStepsOtherwise)
{
    loadMotor();
    ASSERT_TRUE(motor->setMotionDoneCB(&done));
    // This only sets the move up; the motor stands until startMove(), which has gone through the
    // whole move when it returns.
    const auto answer = motor->moveWithResult(5, 1, true, 0);
    ASSERT_FALSE(answer.isNull());
    EXPECT_EQ(answer.getValue(), 80u);
    motor->startMove();
    // Five quarter steps in half-step mode from phase 0: two half steps to 4, then a single
    // quarter step for the odd one left.
    EXPECT_EQ(trace(), (std::vector<double>{2, 4, 5}));
    trace().clear();
    (void)motor->moveWithResult(5, 2, true, 1);
    motor->startMove();
    // The last argument of 1 adds one quarter step past the target and back again: from 5 the move
    // reaches 10, goes on to 11 and returns to 10.
    EXPECT_EQ(trace(), (std::vector<double>{6, 7, 8, 9, 10, 11, 10}));
    EXPECT_EQ(done.interrupts, 2);
}

TEST_F(PFEStepperTest, AnEndConditionStopsTheMoveAndKeepsTheNextOneStill)
{
    loadMotor();
    ASSERT_TRUE(motor->setMotionDoneCB(&done));
    // The barrier reads 0 at the start, so the condition is not met yet and the move can begin.
    motor->setEndCondition(1, barrier);
    (void)motor->moveWithResult(20, 2, true, 0);
    motor->startMove();
    // The barrier rises at 8 quarter steps; the test before the next step sees it.
    EXPECT_EQ(point().getPosition(), 8.0 / 16);
    trace().clear();
    (void)motor->moveWithResult(4, 2, true, 0);
    motor->startMove();
    // The barrier still reads 1, so the test before the first step ends the move at once. It is
    // reported as done all the same, which makes the second interrupt.
    EXPECT_TRUE(trace().empty());
    EXPECT_EQ(done.interrupts, 2);
    // A new end condition lets it go again.
    motor->setEndCondition(0, nullptr);
    // No new moveWithResult() is needed: the four quarter steps that were held back are still set
    // up and now run.
    motor->startMove();
    EXPECT_EQ(trace().size(), 4u);
}

TEST_F(PFEStepperTest, ARampMoveAnswersTrueOnlyWithACurrentTableSetAndUsed)
{
    loadMotor();
    // Without a ramp strategy there is nothing to prepare or to execute, and both calls say so by
    // answering false.
    EXPECT_FALSE(motor->doPrepareMotion(3, 1000));
    EXPECT_FALSE(motor->doExecuteMotion(&done));
    motor->setRampStrategy(IOPI::IStepperRampStrategyPtr(new CTestRamp({100, 100, 100}, false)));
    ASSERT_TRUE(motor->doPrepareMotion(3, 1000));
    EXPECT_FALSE(motor->doExecuteMotion(&done));
    EXPECT_EQ(done.interrupts, 0);
    // The answer false does not mean that the motor stood still: all three steps were made, only
    // the interrupt was left out.
    EXPECT_EQ(point().getPosition(), 3.0 / 16);

    motor->setRampStrategy(IOPI::IStepperRampStrategyPtr(new CTestRamp({100, 100}, true)));
    ASSERT_TRUE(motor->doPrepareMotion(-2, 1000));
    EXPECT_TRUE(motor->doExecuteMotion(&done));
    EXPECT_EQ(done.interrupts, 1);
    // A negative count runs backwards: 3 - 2 = 1 quarter step.
    EXPECT_EQ(point().getPosition(), 1.0 / 16);
}

TEST_F(PFEStepperTest, ARampToASensorStopsWhereItFlipsAndCountsTheBrakingSteps)
{
    loadMotor();
    // Accelerate over 3 steps, run 14, brake over 3.
    std::vector<uint16_t> durations = {1000, 800, 600};
    durations.insert(durations.end(), 14, 400);
    durations.insert(durations.end(), {600, 800, 1000});
    motor->setRampStrategy(IOPI::IStepperRampStrategyPtr(new CTestRamp(durations, true)));
    ASSERT_TRUE(motor->doPrepareMotion(20, 100000));
    // The flip comes after 2400 + 5 x 400 = 4400 us, and braking at the ramp's last three
    // durations adds 2400. That is 6800 us, less than the 10 ms run within the call, so the motion
    // is over when it returns and no tick is needed.
    ASSERT_TRUE(motor->doExecuteMotionToSensor(1, barrier, &done));
    // The barrier flips at 8 quarter steps; three braking steps follow.
    EXPECT_EQ(done.done, "1 -3");
    EXPECT_EQ(point().getPosition(), 11.0 / 16);
}

// 30 steps of 1 ms towards an edge that never comes: 10 ms of them in the call, 10 ms a tick;
// stopped, the motor stands and the callback stays silent.
TEST_F(PFEStepperTest, ARampToASensorRunsAtItsPaceAndStandsWhenStopped)
{
    loadMotor();
    const std::vector<uint16_t> durations(30, 1000);
    motor->setRampStrategy(IOPI::IStepperRampStrategyPtr(new CTestRamp(durations, true)));
    ASSERT_TRUE(motor->doPrepareMotion(30, 100000));
    // The barrier rises on the way up and does not fall again, so a falling edge is not met.
    ASSERT_TRUE(motor->doExecuteMotionToSensor(IOPI::IStepper::eFallingEdge, barrier, &done));
    EXPECT_EQ(point().getPosition(), 10.0 / 16);
    EXPECT_EQ(done.done, "");
    // The tick is handed straight to the node, so its steps are done when receive() returns.
    point().receive(PFE::CMsgPFETick());
    EXPECT_EQ(point().getPosition(), 20.0 / 16);
    EXPECT_TRUE(motor->stopMotion());
    // The answer says whether a motion is still under way. After the stop there is none, so time
    // passing moves nothing.
    EXPECT_FALSE(point().advanceMotion(PFE::CStepperOutputPoint::kTickUs));
    EXPECT_EQ(point().getPosition(), 20.0 / 16);
    EXPECT_EQ(done.done, "");
    // Nothing is left to stop, which the answer false tells the caller.
    EXPECT_FALSE(motor->stopMotion());

    // Run to its end over the ticks, it reports once.
    ASSERT_TRUE(motor->doPrepareMotion(-30, 100000));
    // On the way down from 20 quarter steps the barrier only falls, so the rising edge does not
    // come either.
    ASSERT_TRUE(motor->doExecuteMotionToSensor(IOPI::IStepper::eRisingEdge, barrier, &done));
    int ticks = 1;
    while (ticks < 10 && point().advanceMotion(PFE::CStepperOutputPoint::kTickUs))
    {
        EXPECT_EQ(done.done, "");
        ++ticks;
    }
    // The call counts as the first tick, and two advances answer true. The report comes with the
    // next advance, which answers false; the bound of 10 only keeps a motion that does not end
    // from hanging the test.
    EXPECT_EQ(ticks, 3) << point().getPosition();
    // Reaching the end without an edge also counts as completed, with 0 steps after the sensor.
    EXPECT_EQ(done.done, "1 0");
    EXPECT_EQ(point().getPosition(), -10.0 / 16);
}

TEST_F(PFEStepperTest, ARampToNoEdgeRunsToItsEndWithoutASensor)
{
    loadMotor();
    motor->setRampStrategy(IOPI::IStepperRampStrategyPtr(new CTestRamp({100, 100, 100}, true)));
    ASSERT_TRUE(motor->doPrepareMotion(3, 1000));
    // The ramp takes 300 us in all, so it ends within the call and the report is there at once.
    ASSERT_TRUE(motor->doExecuteMotionToSensor(IOPI::IStepper::eNoEdge, nullptr, &done));
    EXPECT_EQ(done.done, "1 0");
    EXPECT_EQ(point().getPosition(), 3.0 / 16);
}

TEST_F(PFEStepperTest, TheMotionTimeListFollowsTheTablesInTheirOrder)
{
    loadMotor();
    // The tables point into the lambda's own vectors, which are gone when it returns, so the
    // stepper has to take what it needs inside setStepTimeTables(). An empty list is handed over
    // as null with length 0.
    const auto set = [&](std::vector<uint32_t> acceleration, std::vector<uint32_t> deceleration,
                         uint32_t runNs) {
        IOPI::IStepper::CStepTimeTables tables;
        tables.acceleration = acceleration.empty() ? nullptr : acceleration.data();
        tables.accelerationLength = static_cast<uint16_t>(acceleration.size());
        tables.deceleration = deceleration.empty() ? nullptr : deceleration.data();
        tables.decelerationLength = static_cast<uint16_t>(deceleration.size());
        tables.runNs = runNs;
        motor->setStepTimeTables(tables);
    };
    // The constant-speed table: 1 ms is 4125 counts of 242.424242 ns, a full step of 999 us.
    set({}, {}, 1000000);
    // R = 4: the list up to 4 entries at 1000 us per half step.
    set({1000000, 500000}, {500000}, 250000);
    // These entries come from the constant-speed table set before; the table just set does not
    // show in them yet. The order of the set() calls is therefore part of what is tested.
    EXPECT_EQ(point().getMotionTimes(), (std::vector<uint32_t>{0, 1000, 2000, 3000}));
    // R = 3: from index 3 its own timing, 2000 + 1000 + 1 x 100.
    set({2000000}, {1000000}, 100000);
    // A shorter table does not shorten the list: it keeps its four entries, and only index 3 is
    // worked out anew.
    EXPECT_EQ(point().getMotionTimes(), (std::vector<uint32_t>{0, 1000, 2000, 3100}));
    // R = 6: up to 6 entries with the timing of the table before, 3000 + (n - 2) x 100.
    set({1000000, 1000000, 1000000}, {1000000, 1000000}, 500000);
    // The four entries already there stay as they are, and only 4 and 5 are added: 3000 + 2 x 100
    // and 3000 + 3 x 100.
    EXPECT_EQ(point().getMotionTimes(), (std::vector<uint32_t>{0, 1000, 2000, 3100, 3200, 3300}));
    // 3 half steps: 3100 + 499 x 2; 10: 3300 + 5 x 500 + 998; one extra quarter step: + 499.
    EXPECT_EQ(motor->getMotionTime(6, 1, 0, 0).getValue(), 4098u);
    // 20 quarter steps are 10 half steps, but the list ends at index 5; the five beyond it cost
    // the run time of the last table, 500 us each.
    EXPECT_EQ(motor->getMotionTime(20, 1, 0, 0).getValue(), 6798u);
    EXPECT_EQ(motor->getMotionTime(20, 1, 0, 1).getValue(), 7297u);
}

TEST_F(PFEStepperTest, TheMachinesSteppersStayWithinTheirStops)
{
    // Made before the load and kept to the end of the test, so that the machine's graph has it for
    // its whole run.
    CHostChannelStandIn hostChannel;
    ASSERT_TRUE(load(sourceText("data/V/PFE/Machine1.xml"))) << errorText();
    for (const char* name :
         {"stNeedlePositionX", "stFabricFeedY", "stPresserFoot", "stThreadTension", "stConsole"})
    {
        SCOPED_TRACE(name);
        auto* stepper =
            IOPI::IExtendedStepper::castFrom(IOPI::IIOPointMGR::getInstance()->getIOPoint(name));
        ASSERT_NE(stepper, nullptr);
        // The same stepper seen from its other side: the registry gives the interface that the
        // machine software uses, the graph the node with its limits and position.
        auto& node = as<PFE::CStepperOutputPoint>(name);
        const double max = node.getAttribute("MaxValue").getDouble();
        const double min = node.getAttribute("MinValue").getDouble();
        // 4000 quarter steps are 250 cycles each way. A motor driven against its stop falls back a
        // cycle and climbs again, over and over, so where it ends depends on the phase, but it is
        // within one cycle of the stop.
        for (bool forward : {true, false})
        {
            (void)stepper->moveWithResult(4000, 2, forward, 0);
            stepper->startMove();
            EXPECT_LE(node.getPosition(), max);
            EXPECT_GE(node.getPosition(), min);
            // Against the stop it stays within a cycle of it.
            EXPECT_NEAR(node.getPosition(), forward ? max : min, node.valueOf(16));
        }
    }
}

} // namespace
