// Stepper ramp strategies in dry and real runs: pauses, fixed and inverted ramps, step ranges,
// proxies, current tables (checked against python3's math), composites, best speed, repeated
// passes, the calculated ramp, the ramp profile, and the counted pointer.
#include "IOPIRampTestSupport.h"

#include "io/IOPI/CStepperRampProfile.h"
#include "io/IOPI/CStepperRampStrategyAsLateAsPossible.h"
#include "io/IOPI/CStepperRampStrategyBestSpeed.h"
#include "io/IOPI/CStepperRampStrategyCalculatedRamp.h"
#include "io/IOPI/CStepperRampStrategyDelay.h"
#include "io/IOPI/CStepperRampStrategyProxy.h"
#include "io/IOPI/CStepperRampStrategyRepeatableRamp.h"
#include "io/IOPI/CStepperRampStrategySetCalculatedCurrentTable.h"
#include "io/IOPI/CStepperRampStrategySimpleRampInvertedDirection.h"
#include "io/IOPI/CStepperRampStrategyStepRange.h"
#include "runtime/OSSI/IOSServiceMGR.h"
#include "runtime/OSSWin32/COSServiceMGR.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using namespace IOPITest;
using IOPI::IStepperRampStrategyPtr;
using Steps = std::vector<int>;
using Lines = std::vector<std::string>;

// Shared fixture of this file's strategy tests. A dry run calls calculate with a null sink and
// only updates steps and time; run() makes the real run, whose sink records what is sent. Several
// tests do both and compare them, because the two must agree on time.
class IOPIRampStrategyTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The suites derived from this fixture run this set-up again, and other tests in the
        // program may already have installed a manager, so an existing one is kept.
        if (!OSSI::IOSServiceMGR::hasInstance())
            OSSI::IOSServiceMGR::setInstance(new OSSWin32::COSServiceMGR());
    }
    // The "threadsafe" style starts the test program anew for each death test instead of only
    // forking it. GoogleTest restores its flags after every test, so the style is set again before
    // each one.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

    // A real run into a fresh logging sink.
    CLoggingSink run(IOPI::IStepperRampStrategy& strategy, int32_t& steps, int32_t& time)
    {
        // The sink is local and returned by value, so each call starts with an empty log. The
        // results of the strategy itself come back through steps and time, which are changed in
        // place.
        CLoggingSink sink;
        strategy.calculate(steps, time, &sink);
        // A depth other than 0 means that the strategy opened a block it did not close, or closed
        // one too many. Checking here covers every real run made through this helper.
        EXPECT_EQ(sink.getBlockDepth(), 0) << "blocks balanced";
        return sink;
    }
};

// The longer duration comes first: calculatedRamp(2000, 500) starts at 2000 us per step and
// cruises at 500 us. Swapping the arguments would swap the slowest and the fastest step.
IStepperRampStrategyPtr calculatedRamp(uint16_t maxUs, uint16_t minUs)
{
    auto* ramp = new IOPI::CStepperRampStrategyCalculatedRamp();
    ramp->setSpeeds(maxUs, minUs);
    return IStepperRampStrategyPtr(ramp);
}

// A delay uses up time but no steps: 25000 us go out as 10000 + 10000 + 5000, and the budget of
// 30000 falls to 5000 while steps stays 7.
TEST_F(IOPIRampStrategyTest, DelayIsSentInPiecesOfAtMostTenMilliseconds)
{
    IOPI::CStepperRampStrategyDelay delay;
    delay.setDelayUs(25000);
    int32_t steps = 7, time = 30000;
    EXPECT_EQ(run(delay, steps, time).log,
              (Lines{"block 1", "wait 10000", "wait 10000", "wait 5000", "end"}));
    EXPECT_EQ(steps, 7);
    EXPECT_EQ(time, 5000);

    // An exact multiple of the limit must not produce a trailing "wait 0".
    delay.setDelayUs(10000);
    time = 0;
    EXPECT_EQ(run(delay, steps, time).log, (Lines{"block 1", "wait 10000", "end"}));
    // The time is deliberately not reset: the real run left -10000, and the dry run takes another
    // 10000, which shows that both kinds of run charge the pause alike.
    delay.calculate(steps, time, nullptr);
    EXPECT_EQ(time, -20000);
}

// The fixed list is indivisible. Asked for 1 step, the ramp still makes all 3 and leaves steps at
// 1 - 3 = -2, so a caller must expect a negative remainder; asked for 10 it leaves 7.
TEST_F(IOPIRampStrategyTest, SimpleRampPlaysItsWholeListDryAndReal)
{
    IStepperRampStrategyPtr ramp = simpleRamp({800, 600, 400});
    for (int32_t asked : {1, 3, 10})
    {
        int32_t steps = asked, time = 0;
        ramp->calculate(steps, time, nullptr);
        EXPECT_EQ(steps, asked - 3);
        EXPECT_EQ(time, -1800);
        steps = asked, time = 0;
        EXPECT_EQ(run(*ramp, steps, time).log,
                  (Lines{"block 1", "step 800", "step 600", "step 400", "end"}));
        EXPECT_EQ(steps, asked - 3);
        EXPECT_EQ(time, -1800);
    }
    EXPECT_EQ(ramp->getStepCount(), 3);
}

// The dry run counts the two steps down, 10 to 8. The real run counts them up, 10 to 12, because
// steps made the other way lengthen the distance still to go. The time falls by 1200 in both.
TEST_F(IOPIRampStrategyTest, InvertedRampRaisesTheStepsOnlyInARealRun)
{
    IOPI::CStepperRampStrategySimpleRampInvertedDirection ramp;
    ramp.setRamp({500, 700});
    int32_t steps = 10, time = 0;
    ramp.calculate(steps, time, nullptr);
    EXPECT_EQ(steps, 8);
    EXPECT_EQ(time, -1200);
    steps = 10, time = 0;
    // The direction is inverted a second time after the block; without that, whatever runs next
    // would move the wrong way.
    EXPECT_EQ(run(ramp, steps, time).log,
              (Lines{"invert", "block 1", "step 500", "step 700", "end", "invert"}));
    EXPECT_EQ(steps, 12);
    EXPECT_EQ(time, -1200);
}

// The limit belongs to the lower strategy: 5 steps choose the single 100 us step, 6 steps choose
// the upper one with 2 * 200 = 400 us. The two times differ so that the choice can be read from
// time alone.
TEST_F(IOPIRampStrategyTest, StepRangeChoosesByDistance)
{
    IOPI::CStepperRampStrategyStepRange range;
    range.setStepRange(5);
    range.setChildren(simpleRamp({100}), simpleRamp({200, 200}));
    // The count reported without a given distance is that of the lower child, 1, not the 2 steps
    // of the upper one.
    EXPECT_EQ(range.getStepCount(), 1);
    int32_t steps = 5, time = 0;
    range.calculate(steps, time, nullptr);
    EXPECT_EQ(time, -100) << "up to StepRange steps: the lower strategy";
    steps = 6, time = 0;
    range.calculate(steps, time, nullptr);
    EXPECT_EQ(time, -400);
}

// The fixed ramps at both ends take 3 steps each, so the calculated ramp between them has to make
// 100 - 6 = 94. The composite must know what the later children need before it runs the middle
// one.
TEST_F(IOPIRampStrategyTest, WithChildrenGivesTheFillChildWhatTheOthersLeave)
{
    auto* root = new IOPI::CStepperRampStrategyRoot();
    // The counted pointer owns the root; the raw pointer beside it is kept only to reach members
    // of the concrete class, and is valid as long as tree is.
    IStepperRampStrategyPtr tree(root);
    root->addChild(simpleRamp({900, 800, 700}));
    root->addChild(calculatedRamp(2000, 500));
    root->addChild(simpleRamp({700, 800, 900}));
    // The calculated ramp counts as one step here, since it has no fixed length: 3 + 1 + 3 = 7.
    EXPECT_EQ(root->getStepCount(), 7);

    int32_t steps = 100, time = 0;
    CLoggingSink sink = run(*root, steps, time);
    const Steps made = sink.steps();
    ASSERT_EQ(made.size(), 100u) << "3 + 94 + 3";
    // The fourth step, 2000, is the first one of the calculated ramp, so the fill child starts its
    // own acceleration right after the fixed one.
    EXPECT_EQ(Steps(made.begin(), made.begin() + 4), (Steps{900, 800, 700, 2000}));
    EXPECT_EQ(Steps(made.end() - 4, made.end()), (Steps{1655, 700, 800, 900}))
        << "deceleration after a cruise";
    EXPECT_EQ(steps, 0);
}

// A proxy stores only the name of its target until resolveReferences looks it up below the
// strategy passed in. The proxy is added before "Fast", so binding has to wait until the tree is
// complete.
TEST_F(IOPIRampStrategyTest, ProxyBindsWhenTheRootIsReadAndFindByNameSearchesDepthFirst)
{
    auto* root = new IOPI::CStepperRampStrategyRoot();
    IStepperRampStrategyPtr tree(root);
    auto* proxy = new IOPI::CStepperRampStrategyProxy();
    proxy->setStrategyName("Move");
    proxy->setRealStrategyName("Fast");
    root->addChild(IStepperRampStrategyPtr(proxy));
    root->addChild(simpleRamp({300, 300}, "Fast"));
    EXPECT_EQ(proxy->getTarget(), nullptr);
    // A search that finds nothing leaves the proxy unbound instead of failing, so a later call
    // with a larger tree can still bind it.
    proxy->resolveReferences(proxy);
    EXPECT_EQ(proxy->getTarget(), nullptr) << "its own subtree has no \"Fast\"";
    root->resolveReferences(root);
    ASSERT_NE(proxy->getTarget(), nullptr);
    // Once bound, the proxy answers with the values of its target: 2 steps here, and 2 * 300 = 600
    // us in the dry run below.
    EXPECT_EQ(proxy->getStepCount(), 2);

    EXPECT_EQ(root->findByName("Move").get(), proxy);
    // An unknown name gives a null pointer, which the caller has to test before using it.
    EXPECT_TRUE(root->findByName("Slow").isNull());
    int32_t steps = 2, time = 0;
    root->findByName("Move")->calculate(steps, time, nullptr);
    EXPECT_EQ(time, -600);
}

// The inner scope destroys the tree while found still points to one of its children. The counted
// pointer has to keep that child alive on its own.
TEST_F(IOPIRampStrategyTest, FoundStrategyOutlivesItsTree)
{
    IStepperRampStrategyPtr found;
    {
        auto* root = new IOPI::CStepperRampStrategyRoot();
        IStepperRampStrategyPtr tree(root);
        root->addChild(simpleRamp({300}, "Keep"));
        found = root->findByName("Keep");
    }
    int32_t steps = 1, time = 0;
    found->calculate(steps, time, nullptr);
    EXPECT_EQ(time, -300);
    // By now found holds the last reference. An assignment that released the old object before
    // taking the new one would destroy the strategy here.
    found = found; // self-assignment keeps it
    EXPECT_EQ(found->getStrategyName(), "Keep");
}

// The whole calculated tables against python3's math, with the cut toward zero and the flags:
// for each factor, the normal then the reversed order, 32 entries each.
std::vector<int32_t> pythonTables(const std::vector<double>& factors)
{
    std::ostringstream script;
    // The whole script is passed to the shell between single quotes, so it must not contain one.
    // In the reversed order k = (32 - j) % 32, which also begins at angle 0 but then runs the
    // other way round. Each word holds the two magnitudes in its upper bytes and their sign and
    // zero flags in the lowest.
    script << "import math\n"
              "for f in [";
    // The stream prints six significant digits by default, so a factor with more digits would
    // reach python3 rounded and the tables could differ.
    for (double factor : factors)
        script << factor << ",";
    script << "]:\n"
              " for rev in [False, True]:\n"
              "  for j in range(32):\n"
              "   k=(32-j)%32 if rev else j\n"
              "   c=round(math.cos(2*math.pi*k/32),12); s=round(math.sin(2*math.pi*k/32),12)\n"
              "   a=int(f*c*255); b=int(f*s*255)\n"
              "   print((abs(a)<<24)|(abs(b)<<16)|(0x80 if a<0 else 0)|(0x40 if a==0 else 0)|"
              "(0x08 if b<0 else 0)|(0x04 if b==0 else 0))\n";
    // From a folder that surely exists: an earlier test may have removed the current one.
    const std::string command = "cd / && python3 -c '" + script.str() + "'";
    std::vector<int32_t> tables;
    // If no pipe can be opened, or python3 prints nothing, the result stays empty; the caller
    // recognises that by the number of entries.
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return tables;
    unsigned long long value = 0;
    // A first magnitude above 127 sets the top bit of the word, so the value is read wide and then
    // narrowed through uint32_t, keeping the bit pattern that the int32_t table holds.
    while (std::fscanf(pipe, "%llu", &value) == 1)
        tables.push_back(static_cast<int32_t>(static_cast<uint32_t>(value)));
    pclose(pipe);
    return tables;
}

// Three entries worked by hand come first, so that an error common to the script and the class
// would still show.
TEST_F(IOPIRampStrategyTest, CalculatedCurrentTableMatchesPythonMath)
{
    IOPI::CStepperRampStrategySetCalculatedCurrentTable table;
    table.configure(3, 1.0, false);
    const auto& entries = table.getTable();
    EXPECT_EQ(static_cast<uint32_t>(entries[0]), 255u << 24 | 0x04u);
    // Entry 1 lies at 360 / 32 = 11.25 degrees: 255 * 0.9808 = 250.1 is cut to 250, and 255 *
    // 0.1951 = 49.7 to 49, where rounding would give 50.
    EXPECT_EQ(static_cast<uint32_t>(entries[1]), 250u << 24 | 49u << 16);
    EXPECT_EQ(static_cast<uint32_t>(entries[8]), 255u << 16 | 0x40u);
    table.configure(3, 1.0, true);
    // Reversed, entry 1 takes the angle of entry 31: the magnitudes stay the same, and the second
    // one turns negative, which sets 0x08.
    EXPECT_EQ(static_cast<uint32_t>(table.getTable()[1]), 250u << 24 | 49u << 16 | 0x08u);

    const std::vector<double> factors = {1.0, 0.5, 0.3};
    const std::vector<int32_t> expected = pythonTables(factors);
    // 3 factors * 2 orders * 32 entries = 192. This has to stop the test, because the loop below
    // advances next through expected without checking for its end.
    ASSERT_EQ(expected.size(), factors.size() * 2 * 32) << "python3 is needed";
    auto next = expected.begin();
    // The nesting must follow the script, factors outside and orders inside, or the blocks of 32
    // would be compared with the wrong tables.
    for (double factor : factors)
    {
        for (bool reverse : {false, true})
        {
            table.configure(3, factor, reverse);
            EXPECT_EQ(std::vector<int32_t>(table.getTable().begin(), table.getTable().end()),
                      std::vector<int32_t>(next, next + 32))
                << factor << (reverse ? " reversed" : "");
            next += 32;
        }
    }

    // Setting a table moves nothing: neither the steps nor the time may change.
    int32_t steps = 4, time = 100;
    EXPECT_EQ(run(table, steps, time).log, Lines{"table 3"});
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(time, 100);
}

// One choice between two children, each described by the time it leaves of the budget; a negative
// value means that the child takes longer than the budget allows.
struct CBestSpeedCase
{
    int32_t firstLeft;
    int32_t secondLeft;
    bool fastest;
    int chosen; // 0 none, 1 or 2
};

class IOPIBestSpeedTest : public IOPIRampStrategyTest,
                          public ::testing::WithParamInterface<CBestSpeedCase>
{
};

// Two children of two steps whose durations leave the given time of a 4000 us budget; the
// chosen child is told by its first duration.
TEST_P(IOPIBestSpeedTest, ChoosesByTimeLeft)
{
    const CBestSpeedCase c = GetParam();
    IOPI::CStepperRampStrategyBestSpeed best;
    best.setFastest(c.fastest);
    // The first step carries the tag and the second the rest: 500 us left means 3500 us in total,
    // played as {1, 3499}. With -400 left it is 4400 us, played as {1, 4399}.
    auto twoSteps = [](int32_t left, uint16_t tag) {
        const int32_t total = 4000 - left;
        return simpleRamp({tag, static_cast<uint16_t>(total - tag)});
    };
    best.addChild(twoSteps(c.firstLeft, 1));
    best.addChild(twoSteps(c.secondLeft, 2));
    int32_t steps = 2, time = 4000;
    CLoggingSink sink = run(best, steps, time);
    if (c.chosen == 0)
    {
        EXPECT_TRUE(sink.log.empty());
        return;
    }
    ASSERT_FALSE(sink.steps().empty());
    EXPECT_EQ(sink.steps().front(), c.chosen);
    EXPECT_EQ(time, c.chosen == 1 ? c.firstLeft : c.secondLeft);
}

// If a child fits, fastest picks the one with the most time left (2000 over 500) and otherwise the
// one with the least (500). A child that overruns loses to one that fits, 300 over -200. If both
// overrun, the smaller overrun wins whatever the flag says.
INSTANTIATE_TEST_SUITE_P(Cases, IOPIBestSpeedTest,
                         ::testing::Values(CBestSpeedCase{500, 2000, true, 2},
                                           CBestSpeedCase{500, 2000, false, 1},
                                           CBestSpeedCase{300, -200, false, 1},
                                           CBestSpeedCase{-400, -200, false, 2},
                                           CBestSpeedCase{-400, -200, true, 2}));

// A candidate has to end exactly on the distance. For 2 steps the first child would make 3 and the
// second only 1, so nothing runs and both budgets stay as they were.
TEST_F(IOPIRampStrategyTest, BestSpeedWithoutACandidateChangesNothing)
{
    IOPI::CStepperRampStrategyBestSpeed best;
    EXPECT_EQ(best.getStepCount(), 0);
    best.addChild(simpleRamp({100, 100, 100}));
    best.addChild(simpleRamp({100}));
    int32_t steps = 2, time = 1000;
    EXPECT_TRUE(run(best, steps, time).log.empty());
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(time, 1000);
    EXPECT_EQ(best.getStepCount(), 1);
}

// One pass is 10 steps of 10 us. 1005 steps give 100 whole passes, 10000 us, and leave 5 steps
// over, because a partial pass is not made.
TEST_F(IOPIRampStrategyTest, RepeatableRampRepeatsWholePasses)
{
    IOPI::CStepperRampStrategyRepeatableRamp repeat;
    repeat.addChild(simpleRamp({10, 10, 10, 10, 10, 10, 10, 10, 10, 10}));
    for (int32_t asked : {1000, 1005})
    {
        int32_t steps = asked, time = 0;
        repeat.calculate(steps, time, nullptr);
        EXPECT_EQ(steps, asked - 1000);
        EXPECT_EQ(time, -10000);
        steps = asked, time = 0;
        CLoggingSink sink = run(repeat, steps, time);
        // The child opens a block of its own inside, but only the outermost count reaches the log,
        // so the first line carries the 100 passes.
        EXPECT_EQ(sink.log.front(), "block 100");
        EXPECT_EQ(sink.steps().size(), 1000u) << "one recorded pass, repeated";
        EXPECT_EQ(steps, asked - 1000);
        EXPECT_EQ(time, -10000);
    }

    // 3000 steps are 300 passes, more than the 255 one block repeats, so they are split into 255 +
    // 45.
    int32_t steps = 3000, time = 0;
    CLoggingSink sink = run(repeat, steps, time);
    Lines blocks;
    for (const std::string& line : sink.log)
    {
        if (line.rfind("block", 0) == 0)
            blocks.push_back(line);
    }
    EXPECT_EQ(blocks, (Lines{"block 255", "block 45"}));
    EXPECT_EQ(steps, 0);
}

// The child needs 800 + 600 + 400 = 1800 us of the 5000, so a pause of 3200 us goes first and the
// move ends just when the budget does. The dry run charges the pause too.
TEST_F(IOPIRampStrategyTest, AsLateAsPossiblePausesTheSpareTimeFirst)
{
    IOPI::CStepperRampStrategyAsLateAsPossible late;
    late.addChild(simpleRamp({800, 600, 400}));
    int32_t steps = 3, time = 5000;
    late.calculate(steps, time, nullptr);
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(time, 0);
    steps = 3, time = 5000;
    EXPECT_EQ(run(late, steps, time).log, (Lines{"block 1", "wait 3200", "end", "block 1",
                                                 "step 800", "step 600", "step 400", "end"}));
    EXPECT_EQ(time, 0);

    // With 1000 us the child overruns by 800. The steps are still made, and the overrun shows as a
    // negative time.
    steps = 3, time = 1000;
    EXPECT_EQ(run(late, steps, time).steps(), (Steps{800, 600, 400}))
        << "no time to spare: no pause";
    EXPECT_EQ(time, -800);
}

struct CRampCase
{
    int32_t steps;
    Steps durations;
};

class IOPICalculatedRampTest : public IOPIRampStrategyTest,
                               public ::testing::WithParamInterface<CRampCase>
{
};

// Each case has to use up exactly its steps, with the time falling by the sum of the durations.
TEST_P(IOPICalculatedRampTest, MakesTheListedDurations)
{
    IStepperRampStrategyPtr ramp = calculatedRamp(2000, 500);
    int32_t steps = GetParam().steps, time = 0;
    CLoggingSink sink = run(*ramp, steps, time);
    EXPECT_EQ(sink.steps(), GetParam().durations);
    EXPECT_EQ(steps, 0);
    int64_t sum = 0;
    for (int d : GetParam().durations)
        sum += d;
    EXPECT_EQ(time, -sum);

    // The dry run must come to the same steps and time as the real one; otherwise a move planned
    // on a dry run would take a different time.
    int32_t drySteps = GetParam().steps, dryTime = 0;
    ramp->calculate(drySteps, dryTime, nullptr);
    EXPECT_EQ(drySteps, 0);
    EXPECT_EQ(dryTime, time);
}

// Short moves turn back before reaching 500: 5 steps peak at 933. With 20 steps there are 9
// accelerating, 5 at 500 and 6 decelerating, and the way down is not the mirror of the way up.
INSTANTIATE_TEST_SUITE_P(Lists, IOPICalculatedRampTest,
                         ::testing::Values(CRampCase{1, {2000}}, CRampCase{2, {2000, 2000}},
                                           CRampCase{4, {2000, 1200, 1200, 2000}},
                                           CRampCase{5, {2000, 1200, 933, 1200, 2000}},
                                           CRampCase{20, {2000, 1200, 933, 790, 697, 630, 580,
                                                          540,  507,  500, 500, 500, 500, 500,
                                                          522,  577,  653, 772, 993, 1655}}));

// Of the five steps at 500 us, four go out as one block repeated 4 times. The fifth opens the
// block of count 1 that follows.
TEST_F(IOPIRampStrategyTest, CalculatedRampSendsTheCruiseAsOneRepeatedStep)
{
    IStepperRampStrategyPtr ramp = calculatedRamp(2000, 500);
    int32_t steps = 20, time = 0;
    const Lines log = run(*ramp, steps, time).log;
    const Lines cruise = {"step 507", "end", "block 4", "step 500", "end", "block 1", "step 500"};
    EXPECT_NE(std::search(log.begin(), log.end(), cruise.begin(), cruise.end()), log.end());

    // A cruise of 600 steps goes out in blocks of at most 255.
    steps = 620, time = 0;
    // Of 620 steps, 9 accelerate and 6 decelerate, which leaves 605 at full speed: 255 + 255 + 94
    // = 604 in repeated blocks, and the last one in a block of count 1.
    CLoggingSink sink = run(*ramp, steps, time);
    Lines blocks;
    for (const std::string& line : sink.log)
    {
        // Blocks of count 1 carry the steps that are not repeated, so they are left out here.
        if (line.rfind("block", 0) == 0 && line != "block 1")
            blocks.push_back(line);
    }
    EXPECT_EQ(blocks, (Lines{"block 255", "block 255", "block 94"}));
}

// With only 600 to 500 us to cover, the second step is already at the limit. The cruise must then
// fill the remaining 9 steps without one too many: 600 + 9 * 500 = 5100 us.
TEST_F(IOPIRampStrategyTest, CalculatedRampAtTopSpeedFromTheFirstStepMakesExactlyTheSteps)
{
    IStepperRampStrategyPtr ramp = calculatedRamp(600, 500);
    int32_t steps = 10, time = 0;
    CLoggingSink sink = run(*ramp, steps, time);
    EXPECT_EQ(sink.steps(), (Steps{600, 500, 500, 500, 500, 500, 500, 500, 500, 500}));
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(time, -5100);
}

TEST_F(IOPIRampStrategyTest, CalculatedRampRunsTheNamedStrategiesAtTheCruiseEnds)
{
    auto* root = new IOPI::CStepperRampStrategyRoot();
    IStepperRampStrategyPtr tree(root);
    auto* ramp = new IOPI::CStepperRampStrategyCalculatedRamp();
    ramp->setSpeeds(2000, 500);
    ramp->setStrategyNames("Cruise", "Slow");
    root->addChild(IStepperRampStrategyPtr(ramp));
    auto* cruise = new IOPI::CStepperRampStrategyDelay();
    cruise->setStrategyName("Cruise");
    cruise->setDelayUs(7);
    root->addChild(IStepperRampStrategyPtr(cruise));
    // The names are bound only here, so this has to come after both strategies are in the tree.
    // "Slow" names nothing in it, and the ramp still runs.
    root->resolveReferences(root);

    int32_t steps = 20, time = 0;
    const Lines log = run(*ramp, steps, time).log;
    // The bound delay comes between the closed acceleration block and the cruise and writes a
    // block of its own, so it is not repeated with the cruise.
    const Lines switchToCruise = {"step 507", "end", "block 1", "wait 7", "end", "block 4"};
    EXPECT_NE(std::search(log.begin(), log.end(), switchToCruise.begin(), switchToCruise.end()),
              log.end());
    // The sum is 15549 us, made of the ramp's steps alone; the 7 us of the delay do not appear in
    // it.
    EXPECT_EQ(time, -(2000 + 1200 + 933 + 790 + 697 + 630 + 580 + 540 + 507 + 2000 + 500 + 522 +
                      577 + 653 + 772 + 993 + 1655))
        << "the bound strategies run on budgets of their own";
}

// The table has an entry for each distance from 0 up to the magnitude of the given one, so -3
// gives 4 entries. The fixed ramp plays its whole list for any distance, hence 1800 for 1, 2 and 3
// alike.
TEST_F(IOPIRampStrategyTest, ProfileTabulatesMoveTimes)
{
    IOPI::CStepperRampProfile profile;
    profile.calculate(simpleRamp({800, 600, 400}), -3);
    ASSERT_EQ(profile.getSize(), 4u);
    for (int32_t n : {1, 2, 3})
    {
        EXPECT_EQ(profile.getStepValue(n), 1800);
        EXPECT_EQ(profile.getMaximum(n), 1800);
    }
    EXPECT_EQ(profile.getStepValue(0), 0);
    // A negative distance is looked up by its magnitude.
    EXPECT_EQ(profile.getStepValue(-2), 1800);

    // A second calculate replaces the table: 4 steps now take 6400 us, and the maximum at 5 is
    // 7333 us. Distances with a magnitude of 6 lie just past its end.
    profile.calculate(calculatedRamp(2000, 500), 5);
    EXPECT_EQ(profile.getStepValue(4), 2000 + 1200 + 1200 + 2000);
    EXPECT_EQ(profile.getMaximum(5), 2000 + 1200 + 933 + 1200 + 2000);
    EXPECT_DEATH(profile.getStepValue(6), "beyond its table");
    EXPECT_DEATH(profile.getMaximum(-6), "beyond its table");
    EXPECT_DEATH(profile.calculate(IStepperRampStrategyPtr(), 3), "without a strategy");
}

// Nested blocks only change the depth: the inner count of 7 and the inner end are swallowed. That
// lets a strategy open a block without knowing whether it runs inside another one.
TEST_F(IOPIRampStrategyTest, SinkBlocksPassOnlyTheOutermostCount)
{
    CLoggingSink sink;
    sink.enterBlock(3);
    sink.enterBlock(7);
    sink.leaveBlock();
    sink.leaveBlock();
    EXPECT_EQ(sink.log, (Lines{"block 3", "end"}));
    // The depth is back at 0, so one more leave is a broken invariant and ends the program.
    EXPECT_DEATH(sink.leaveBlock(), "left more often");
    // A sink that does not override invertDirection ends the program when asked to invert, so a
    // real run of an inverted ramp needs a sink that supports it.
    IOPI::IStepperRampStrategy::IStepperRampCB plain;
    EXPECT_DEATH(plain.invertDirection(), "cannot invert");
}

} // namespace
