// The simulated I/O points on small graphs: reads and writes as the drivers see them, the edge
// flags and auto-deleted bits, clones, registration faults, and the machine position's walk.
#include "PFETestSupport.h"

#include "emulator/PFE/CAnalogInputPoint.h"
#include "emulator/PFE/CAnalogOutputPoint.h"
#include "emulator/PFE/CDigitalInputPoint.h"
#include "emulator/PFE/CDigitalInputPointThreadPreload.h"
#include "emulator/PFE/CDigitalOutputPoint.h"
#include "emulator/PFE/CMachinePositionInputPoint.h"
#include "io/IOP/CIOPointMGR.h"
#include "io/IOPI/IInterruptCB.h"

#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace
{

using namespace PFETest;

// Counts onInterrupt and records onInterruptData.
class CRecordingCB : public IOPI::IInterruptCB
{
public:
    // Atomic because a write in another thread raises it there while the test reads it later in
    // its own thread.
    void onInterrupt() override { ++interrupts; }
    void onInterruptData(int32_t value, int state) override
    {
        // The walk and the test may run in different threads, so the append and the hand-over in
        // take() share this lock.
        std::lock_guard<std::mutex> lock(mutex);
        data.emplace_back(value, state);
    }
    // Hands over the reports gathered so far and leaves the list empty, so the next call returns
    // only what arrived after this one.
    std::vector<std::pair<int32_t, int>> take()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return std::exchange(data, {});
    }
    std::atomic<int> interrupts{0};
    std::mutex mutex;
    std::vector<std::pair<int32_t, int>> data;
};

// Adds the attributes the points have in common to the caller's own ones. The range 0..1 does not
// limit what a read returns: the saturation test reads INT32_MAX through a point built here.
std::vector<std::string> pointAttributes(const std::string& pointId,
                                         std::vector<std::string> more = {})
{
    more.push_back(attribute("PointId", "String", pointId));
    more.push_back(attribute("Description", "String", pointId + " here"));
    more.push_back(attribute("RangeMin", "UnsignedInteger", "0"));
    more.push_back(attribute("RangeMax", "UnsignedInteger", "1"));
    return more;
}

// An input point of the machine software computed from the test input In.
std::string inputPoint(const std::string& key, const std::string& type, const std::string& pointId,
                       const std::string& source, std::vector<std::string> more = {})
{
    // The key names the node in the graph and in fault texts, pointId the name in the point
    // registry. The source is again a key, not a point name.
    return node(key, type, pointAttributes(pointId, std::move(more)), {reference("Value", source)});
}

// An output point has no operand: its graph value is the initial value until a driver writes.
std::string outputPoint(const std::string& key, const std::string& type, const std::string& pointId,
                        const std::string& initial)
{
    return node(key, type, pointAttributes(pointId, {attribute("InitialValue", "Float", initial)}));
}

// Takes no point name, since the tests find this point under the fixed name IO_MachinePosition.
// rangeMax is the highest position and not the count, so "359" makes a circle of 360.
std::string machinePosition(const std::string& source, const std::string& rangeMax)
{
    return node("Position", "MachinePositionInputPoint",
                {attribute("Description", "String", "shaft"),
                 attribute("RangeMin", "UnsignedInteger", "0"),
                 attribute("RangeMax", "UnsignedInteger", rangeMax)},
                {reference("Value", source)});
}

class PFEPointsTest : public CEmulatorFixture
{
protected:
    void SetUp() override
    {
        CEmulatorFixture::SetUp();
        // The registry has to be in place before a test calls load(), because the points enter
        // their names during set-up.
        IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR());
    }

    void TearDown() override
    {
        // The reverse order of SetUp: points take their names out of the registry when their
        // namespace goes, so the registry is deleted last.
        CEmulatorFixture::TearDown();
        IOPI::IIOPointMGR::deleteInstance();
    }

    // Gives null for a name that is not registered, which the tests use to see that a name has
    // gone.
    IOPI::IIOPoint* point(const std::string& name)
    {
        return IOPI::IIOPointMGR::getInstance()->getIOPoint(name);
    }
    IOPI::IDigitalInput* digitalInput(const std::string& name)
    {
        return IOPI::IDigitalInput::castFrom(point(name));
    }
    // The name must belong to a digital input, as the pointer is used unchecked. The odd start
    // value shows up in the comparison if a read reports success without storing anything.
    int readDigital(const std::string& name)
    {
        int value = 12345;
        EXPECT_TRUE(digitalInput(name)->read(value));
        return value;
    }
};

TEST_F(PFEPointsTest, InputsReadTheirValueTruncatedAndSaturated)
{
    // Truncation goes toward zero, so -1.9 gives -1 where rounding down would give -2. 3e12 is far
    // above 2147483647 and stops at that limit, and -3e12 stops at the lower one.
    const std::vector<std::pair<const char*, int>> cases = {
        {"0.7", 0}, {"-1", -1}, {"-1.9", -1}, {"3e12", INT32_MAX}, {"-3e12", INT32_MIN}};
    for (const auto& [value, expected] : cases)
    {
        ASSERT_TRUE(
            load(file({input("In", value), inputPoint("D", "DigitalInputPoint", "diTest", "In"),
                       inputPoint("A", "AnalogInputPoint", "aiTest", "In")})))
            << errorText();
        EXPECT_EQ(readDigital("diTest"), expected) << value;
        int analog = 12345;
        EXPECT_TRUE(IOPI::IAnalogInput::castFrom(point("aiTest"))->read(analog, 3));
        EXPECT_EQ(analog, expected) << value;
        // Destroying the namespace takes diTest and aiTest out of the registry, so the next round
        // can register the same names again. It runs on the emulator's thread.
        m_thread->run([this] { m_namespace.reset(); });
    }
    // NaN (0 / 0 at set-up) reads 0.
    ASSERT_TRUE(load(file(
        {input("Zero", "0"),
         node("Nan", "Division", {}, {reference("Dividend", "Zero"), reference("Divisor", "Zero")}),
         inputPoint("D", "DigitalInputPoint", "diNan", "Nan")})))
        << errorText();
    // Converting NaN to an integer is undefined in C++, so this pins down a fixed result for a
    // value that a graph can produce by itself.
    EXPECT_EQ(readDigital("diNan"), 0);
}

TEST_F(PFEPointsTest, ThePointsAnswerTheirNameRangeAndKind)
{
    ASSERT_TRUE(load(file({input("In", "1"),
                           node("D", "DigitalInputPoint",
                                {attribute("PointId", "String", "diRange"),
                                 attribute("Description", "String", "a range"),
                                 attribute("RangeMin", "UnsignedInteger", "2"),
                                 attribute("RangeMax", "UnsignedInteger", "4095")},
                                {reference("Value", "In")}),
                           outputPoint("O", "DigitalOutputPoint", "doOut", "0")})))
        << errorText();
    IOPI::IDigitalInput* in = digitalInput("diRange");
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->getRangeMin(), 2u);
    EXPECT_EQ(in->getRangeMax(), 4095u);
    EXPECT_TRUE(in->open() && in->activate() && in->deactivate());
    // The cast checks the direction of a point: an input asked for as an output gives null, and
    // the other way round below.
    EXPECT_EQ(IOPI::IDigitalOutput::castFrom(point("diRange")), nullptr);
    ASSERT_NE(IOPI::IDigitalOutput::castFrom(point("doOut")), nullptr);
    EXPECT_EQ(IOPI::IDigitalInput::castFrom(point("doOut")), nullptr);
    EXPECT_EQ(as<PFE::CDigitalInputPoint>("D").getIOPoint().getDescription(), "a range");
    // The names go from the registry with the namespace.
    m_thread->run([this] { m_namespace.reset(); });
    // A driver has to look a point up again after the graph is gone, as a pointer fetched earlier
    // no longer leads to a living point.
    EXPECT_EQ(point("diRange"), nullptr);
    EXPECT_EQ(point("doOut"), nullptr);
}

// The value is a sum of flags: 1 the level now, 2 was high, 4 was low, 8 rising edge, 16 falling
// edge. A read clears the history and starts it again from the present level, so two reads in a
// row differ when an edge came before the first.
TEST_F(PFEPointsTest, APreloadInputReportsWhatHappenedSinceTheLastRead)
{
    ASSERT_TRUE(load(file({input("In", "0"), input("High", "1"),
                           inputPoint("P", "DigitalInputPointThreadPreload", "diPre", "In"),
                           inputPoint("H", "DigitalInputPointThreadPreload", "diHigh", "High")})))
        << errorText();
    // High at set-up: level, was high, rising edge.
    EXPECT_EQ(readDigital("diHigh"), 11);
    // The edge was used up by the read before. What stays is 1 + 2, level and was high.
    EXPECT_EQ(readDigital("diHigh"), 3);

    // Discards the flags left from set-up, so that the next read shows a steady low input: 4, was
    // low.
    readDigital("diPre");
    EXPECT_EQ(readDigital("diPre"), 4);
    as<CTestInput>("In").set(1.0);
    as<CTestInput>("In").set(0.0);
    // Both changes fell between two reads, so the level is 0 again, yet the pulse is not lost: 2 +
    // 4 + 8 + 16 = 30.
    EXPECT_EQ(readDigital("diPre"), 30);
    EXPECT_EQ(readDigital("diPre"), 4);
    // A negative value changes no flag.
    as<CTestInput>("In").set(-2.0);
    EXPECT_EQ(readDigital("diPre"), 4 | 0);
}

// With mask 4, a read deletes bit 4 from what later reads return until the input changes to a
// value that has the bit again. Bits outside the mask follow the input as usual.
TEST_F(PFEPointsTest, AutoDeletedBitsReadOncePerChange)
{
    ASSERT_TRUE(load(file(
        {input("In", "0"), inputPoint("A", "DigitalInputPointWithAutoDelete", "diAuto", "In",
                                      {attribute("AutoDeleteMask", "UnsignedInteger", "4")})})))
        << errorText();
    CRecordingCB callback;
    ASSERT_TRUE(digitalInput("diAuto")->setInterruptCB(&callback));
    as<CTestInput>("In").set(5.0);
    EXPECT_EQ(readDigital("diAuto"), 5);
    // The input is still 5, but the read above has consumed bit 4, so 5 - 4 = 1 remains.
    EXPECT_EQ(readDigital("diAuto"), 1);
    as<CTestInput>("In").set(4.0);
    as<CTestInput>("In").set(1.0);
    // The change to 4 set the masked bit again, and it waits for a read although the input has
    // moved on to 1. The result joins both: 4 + 1 = 5.
    EXPECT_EQ(readDigital("diAuto"), 5);
    // A callback is accepted by this kind of point, but the changes above raise no interrupt.
    EXPECT_EQ(callback.interrupts, 0);
}

TEST_F(PFEPointsTest, AWriteUpdatesTheGraphInTheWritersThreadAndAnUnchangedOneNothing)
{
    ASSERT_TRUE(load(file({outputPoint("Out", "AnalogOutputPoint", "aoOut", "0"),
                           node("Sink", "TestProbe", {}, {reference("Value", "Out")}),
                           inputPoint("D", "DigitalInputPoint", "diEcho", "Out")})))
        << errorText();
    auto* out = IOPI::IAnalogOutput::castFrom(point("aoOut"));
    ASSERT_NE(out, nullptr);
    CRecordingCB callback;
    ASSERT_TRUE(digitalInput("diEcho")->setInterruptCB(&callback));
    auto& sink = as<CTestProbe>("Sink");

    // The largest 32-bit value fits a double exactly, so the sink can be compared for equality.
    // Writing from a second thread shows that the update needs no help from the emulator's thread.
    std::thread writer([&] { EXPECT_TRUE(out->write(4294967295u)); });
    writer.join();
    EXPECT_EQ(sink.getCachedValue(), 4294967295.0);
    // The counts are read right after the join: the hook and the interrupt must have run inside
    // write(), before it returned.
    EXPECT_EQ(sink.hooks, 1);
    EXPECT_EQ(callback.interrupts, 1);
    EXPECT_TRUE(out->write(4294967295u));
    EXPECT_TRUE(out->write(0u));
    EXPECT_TRUE(out->write(0u));
    // Of the three writes above only the first 0 changes the value. The repeated 4294967295 and
    // the second 0 succeed without touching the graph, so each count goes from 1 to 2.
    EXPECT_EQ(sink.hooks, 2);
    EXPECT_EQ(callback.interrupts, 2);
}

TEST_F(PFEPointsTest, ACloneIsTheSamePointUnderASecondName)
{
    // The alias stands before its target in the file, so the clone has to be resolved
    // independently of the order of the nodes.
    ASSERT_TRUE(load(file(
        {node("Alias", "ClonedIOPoint",
              {attribute("PointId", "String", "doAlias"), attribute("CloneOf", "String", "Out")}),
         outputPoint("Out", "DigitalOutputPoint", "doOut", "1")})))
        << errorText();
    ASSERT_NE(point("doOut"), nullptr);
    // Both names lead to one object, not to a copy, so a write through either name reaches the
    // same graph node.
    EXPECT_EQ(point("doAlias"), point("doOut"));
    EXPECT_EQ(as<PFE::CDigitalOutputPoint>("Out").getCachedValue(), 1.0);
}

// A CloneOf that names no node but a point registered before the emulator (as the host channel
// is) gives that point the second name, and the name goes with the namespace.
TEST_F(PFEPointsTest, ACloneOfAPointRegisteredBeforeTheGraphIsThatPoint)
{
    // A minimal point outside the graph. It lives on the stack, so the registry may hold its
    // address but must not delete it.
    struct CHostPoint : IOPI::IIOPoint
    {
        bool deactivate() override { return true; }
        bool activate() override { return true; }
        bool open() override { return true; }
    } host;
    IOPI::IIOPointMGR::getInstance()->registerIOPoint("comOutside", &host);
    ASSERT_TRUE(load(file({node("Alias", "ClonedIOPoint",
                                {attribute("PointId", "String", "ioAlias"),
                                 attribute("CloneOf", "String", "comOutside")})})))
        << errorText();
    EXPECT_EQ(point("ioAlias"), &host);
    m_thread->run([this] { m_namespace.reset(); });
    EXPECT_EQ(point("ioAlias"), nullptr);
    // Only the alias belonged to the namespace. The host's own name was registered by the test and
    // outlives the graph.
    EXPECT_EQ(point("comOutside"), &host);
    // Taken out by hand while the object still exists, as the registry itself lives on until
    // TearDown.
    EXPECT_TRUE(IOPI::IIOPointMGR::getInstance()->unregisterIOPoint("comOutside"));
}

TEST_F(PFEPointsTest, SetUpFaultsOfPointsNameTheirNodes)
{
    // Each pair is a graph and a part of the error text it must give. For a doubled name the text
    // carries both nodes, the later one as the culprit. RangeMax 4294967295 matters because adding
    // 1 for the count would give 0 in 32 bits.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {file({input("In", "0"), inputPoint("First", "DigitalInputPoint", "diSame", "In"),
               inputPoint("Second", "DigitalInputPoint", "diSame", "In")}),
         "node Second: point name \"diSame\": is registered already by node First"},
        {file({outputPoint("Out", "DigitalOutputPoint", "doOut", "0"),
               node("Alias", "ClonedIOPoint",
                    {attribute("PointId", "String", "doOut"),
                     attribute("CloneOf", "String", "Out")})}),
         "node Alias: point name \"doOut\": is registered already by node Out"},
        {file({node("Alias", "ClonedIOPoint",
                    {attribute("PointId", "String", "doAlias"),
                     attribute("CloneOf", "String", "Missing")})}),
         "node Alias: CloneOf \"Missing\": names no node of the graph and no registered point"},
        {file({input("In", "0"), machinePosition("In", "4294967295")}),
         "node Position: RangeMax 4294967295: an encoder has at most 1048576 positions"},
        {file({input("In", "0"), node("D", "DigitalInputPoint", pointAttributes("diNoValue"))}),
         "node D: operand \"Value\": is missing"},
    };
    for (const auto& [xml, expected] : cases)
    {
        EXPECT_FALSE(load(xml));
        EXPECT_NE(errorText().find(expected), std::string::npos) << errorText();
        // Clears whatever the failed load had already built and registered, so that one case
        // cannot disturb the next.
        m_thread->run([this] { m_namespace.reset(); });
    }
    // A name another provider holds.
    IOPI::IIOPointMGR::getInstance()->registerIOPoint("diTaken", nullptr);
    // The name was registered with a null point, which still counts as taken. No node owns it, so
    // the message speaks of another provider instead of a node.
    EXPECT_FALSE(
        load(file({input("In", "0"), inputPoint("D", "DigitalInputPoint", "diTaken", "In")})));
    EXPECT_NE(errorText().find("is registered already by another provider"), std::string::npos);
}

class PFEMachinePositionTest : public PFEPointsTest
{
protected:
    // A circle of 360 positions driven by the input Shaft.
    void loadCircle(const std::string& start)
    {
        ASSERT_TRUE(load(file({input("Shaft", start), machinePosition("Shaft", "359")})))
            << errorText();
        position = IOPI::IMachinePosition::castFrom(point("IO_MachinePosition"));
        ASSERT_NE(position, nullptr);
    }
    // The walk and its reports run inside this call, so a test can take the reports directly
    // afterwards.
    void turnTo(double value) { as<CTestInput>("Shaft").set(value); }

    IOPI::IMachinePosition* position = nullptr;
    // A fixture member lives until after TearDown, so the point's pointer to it stays valid for
    // the whole test.
    CRecordingCB callback;
};

TEST_F(PFEMachinePositionTest, EveryEnabledPositionPassedIsReportedTheTargetIncluded)
{
    loadCircle("350");
    int now = -1;
    ASSERT_TRUE(position->getPosition(now));
    EXPECT_EQ(now, 350);
    // Set after the start position is known, so that nothing is reported for getting to 350.
    ASSERT_TRUE(position->setPositionParameter(&callback));
    for (int32_t enabled : {350, 355, 5, 10, 11})
    {
        ASSERT_TRUE(position->enablePositionCB(enabled));
    }
    ASSERT_TRUE(position->disablePositionCB(11));
    turnTo(10);
    // From 350 to 10 the shorter way is 20 steps forward through 0, and the reports come in
    // walking order. 350 is enabled but is the start, and 11 lies beyond the target. The second
    // number is 1 for forward and 0 for backward.
    EXPECT_EQ(callback.take(), (std::vector<std::pair<int32_t, int>>{{355, 1}, {5, 1}, {10, 1}}));
    // Backward as forward: the positions reached, 5 and the target 356, never the start 10.
    ASSERT_TRUE(position->enablePositionCB(356));
    // 14 steps backward, 9 .. 0 and 359 .. 356. 355 is still enabled but lies one step past the
    // target.
    turnTo(356);
    EXPECT_EQ(callback.take(), (std::vector<std::pair<int32_t, int>>{{5, 0}, {356, 0}}));
    bool synchronized = false;
    EXPECT_TRUE(position->isSynchronized(synchronized) && synchronized);
}

// The direction comes from the forward distance modulo 360: up to 180 the walk goes forward, above
// that backward. With every position enabled, the number of reports equals the number of steps.
TEST_F(PFEMachinePositionTest, HalfATurnGoesForwardAndMoreGoesBackThroughZero)
{
    loadCircle("10");
    ASSERT_TRUE(position->setPositionParameter(&callback));
    for (int32_t p = 0; p <= 359; ++p)
    {
        ASSERT_TRUE(position->enablePositionCB(p));
    }
    turnTo(190);
    auto walked = callback.take();
    // 190 - 10 is exactly half a turn, which counts as forward: 11 .. 190 are 180 reports.
    ASSERT_EQ(walked.size(), 180u);
    EXPECT_EQ(walked.front(), std::make_pair(11, 1));
    EXPECT_EQ(walked.back(), std::make_pair(190, 1));

    turnTo(10);
    turnTo(191);
    // Drops the reports of the two moves that only set up the start at 191.
    callback.take();
    turnTo(10);
    // From 191 back to 10 is -181: the shorter way is 179 forward through 0.
    walked = callback.take();
    ASSERT_EQ(walked.size(), 179u);
    EXPECT_EQ(walked.front(), std::make_pair(192, 1));

    // The shaft already stands at 10, so this move has no steps.
    turnTo(10);
    callback.take();
    // From 10, +181 walks backward through 9 .. 0, 359 .. 191.
    turnTo(191);
    walked = callback.take();
    // 9 .. 0 are 10 steps and 359 .. 191 are 169, together 179. That puts position 0 at index 9
    // and 359 at index 10.
    ASSERT_EQ(walked.size(), 179u);
    EXPECT_EQ(walked[0], std::make_pair(9, 0));
    EXPECT_EQ(walked[9], std::make_pair(0, 0));
    EXPECT_EQ(walked[10], std::make_pair(359, 0));
    EXPECT_EQ(walked.back(), std::make_pair(191, 0));
}

// Positions 10 and 20 enabled: a move reports each enabled position it reaches, the target and
// never the start, with its direction, the same way in both directions.
TEST_F(PFEMachinePositionTest, BothDirectionsReportThePositionsReachedNotTheStart)
{
    loadCircle("0");
    ASSERT_TRUE(position->setPositionParameter(&callback));
    ASSERT_TRUE(position->enablePositionCB(10));
    ASSERT_TRUE(position->enablePositionCB(20));
    struct SMove
    {
        int from, to;
        std::vector<std::pair<int32_t, int>> reports;
    };
    // The pairs show both ends of the rule: 11 to 10 reports 10 as its target, 10 to 9 reports
    // nothing as 10 is its start. 20 to 20 does not move, so even an enabled position stays
    // silent.
    const SMove moves[] = {
        {11, 10, {{10, 0}}},         {10, 9, {}},  {21, 10, {{20, 0}, {10, 0}}},
        {9, 10, {{10, 1}}},          {10, 11, {}}, {9, 21, {{10, 1}, {20, 1}}},
        {25, 5, {{20, 0}, {10, 0}}}, {20, 20, {}},
    };
    for (const SMove& move : moves)
    {
        turnTo(move.from);
        // Getting to the start can itself pass 10 or 20, and those reports do not belong to the
        // move under test.
        callback.take();
        turnTo(move.to);
        EXPECT_EQ(callback.take(), move.reports) << move.from << " -> " << move.to;
    }
}

TEST_F(PFEMachinePositionTest, ALateCallbackStepsFromTheLastPositionAndARequestAnswersAtOnce)
{
    loadCircle("0");
    // These moves run without a callback. They report to no one, but the point still keeps its
    // last position.
    turnTo(100);
    turnTo(200);
    ASSERT_TRUE(position->enablePositionCB(201));
    ASSERT_TRUE(position->enablePositionCB(150));
    ASSERT_TRUE(position->setPositionParameter(&callback));
    turnTo(202);
    // The walk starts from 200 and not from 0, otherwise 150 would be reported as well. Enabling
    // positions before the callback is set has worked too.
    EXPECT_EQ(callback.take(), (std::vector<std::pair<int32_t, int>>{{201, 1}}));

    CRecordingCB request;
    EXPECT_TRUE(position->requestPosition(&request));
    // The answer goes to the callback passed in, before the call returns, and needs no enabled
    // position: 202 was never enabled.
    EXPECT_EQ(request.take(), (std::vector<std::pair<int32_t, int>>{{202, 1}}));
    EXPECT_FALSE(position->registerPositionCB(&request));
}

using PFEMachinePositionDeathTest = PFEMachinePositionTest;

TEST_F(PFEMachinePositionDeathTest, APositionOffTheCircleIsABrokenInvariant)
{
    // The threadsafe style starts the test program anew for each death check instead of only
    // forking, which matters because the fixture has threads running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    loadCircle("0");
    EXPECT_DEATH(position->enablePositionCB(360), "machine position 360 outside 0..359");
    EXPECT_DEATH(position->disablePositionCB(-1), "machine position -1 outside 0..359");
    ASSERT_TRUE(position->setPositionParameter(&callback));
    // The move to 400 happens in the child process only, so the shaft of the parent stays where it
    // was.
    EXPECT_DEATH(turnTo(400), "machine position 400 of node Position outside the circle");
}

// Threads at once: one writes outputs, one enables and disables positions during the walks,
// one reads preload inputs; the walks report only enabled positions and every read is whole.
TEST_F(PFEMachinePositionTest, WritersWalksEnablesAndPreloadReadsRunTogether)
{
    ASSERT_TRUE(load(file({input("Shaft", "0"), machinePosition("Shaft", "359"),
                           outputPoint("Out", "DigitalOutputPoint", "doOut", "0"),
                           inputPoint("P", "DigitalInputPointThreadPreload", "diPre", "Out")})))
        << errorText();
    position = IOPI::IMachinePosition::castFrom(point("IO_MachinePosition"));
    ASSERT_TRUE(position->setPositionParameter(&callback));
    auto* out = IOPI::IDigitalOutput::castFrom(point("doOut"));
    auto* pre = digitalInput("diPre");
    std::atomic<bool> stop{false};

    std::thread writer([&] {
        // Writes 1, 0, 1, 0 and so on. The last i is 1999, which writes 2000 % 2 = 0, so the
        // output ends low, as the final check expects.
        for (uint32_t i = 0; i < 2000; ++i)
        {
            (void)out->write((i + 1) % 2);
        }
    });
    std::thread enabler([&] {
        // A position enabled in round r is disabled in round r + 180, since (r + 180 + 180) % 360
        // is r again. So the set of enabled positions keeps changing under the walks.
        for (int round = 0; !stop; ++round)
        {
            (void)position->enablePositionCB(round % 360);
            (void)position->disablePositionCB((round + 180) % 360);
        }
    });
    std::thread reader([&] {
        while (!stop)
        {
            int value = 0;
            (void)pre->read(value);
            // The five flags add up to 31 at most. A higher bit would mean a value put together
            // from two states.
            EXPECT_EQ(value & ~31, 0) << value;
        }
    });
    for (int turn = 1; turn <= 720; ++turn)
    {
        // Each move is 7 steps forward, also across the end of the circle: 357 is followed by 364
        // % 360 = 4. This is why all reports must say forward.
        turnTo((turn * 7) % 360);
    }
    writer.join();
    // The loops of the other two threads end only on this flag, so it has to be set before they
    // are joined.
    stop = true;
    enabler.join();
    reader.join();
    for (const auto& [p, forward] : callback.take())
    {
        EXPECT_TRUE(p >= 0 && p <= 359);
        EXPECT_EQ(forward, 1);
    }
    // The writer ended low; the flags restart from that level.
    int value = 0;
    (void)pre->read(value);
    // The read before took the flags of the writer's pulses, so only 4, was low, is left. A failed
    // read turns into -1, which cannot pass for a flag value.
    EXPECT_EQ(pre->read(value) ? value : -1, 4);
}

} // namespace
