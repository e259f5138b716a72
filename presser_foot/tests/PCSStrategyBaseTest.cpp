// What every pressure-control strategy shares: the life-cycle flags, the elapsed time between
// time stamps, the trace divider, and the spring constants with the published parameters taking
// precedence.
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "presser_foot/PCS/CPCSFabricThicknessStratConstant.h"
#include "presser_foot/tests/PCSTestSupport.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "runtime/tests/MSGITestSupport.h"
#include "scripts/tests/CMDITraceCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{

using PCS::CPCSFabricThicknessStratConstant;

// Works without stored files or a persistence manager: the tests stream the object text straight
// into a strategy with readInto.
class PCSStrategyBaseTest : public ::testing::Test
{
protected:
    PCSStrategyBaseTest() { OSSWin32::COSServiceMGR::installDefault(); }

    // Sets the trace divider in the shipped object, so that -2 gives "<Trace>-2 ". If the shipped
    // text no longer held "<Trace>0 ", the result would be empty and readInto would return false.
    static std::string withTrace(int32_t trace)
    {
        return PCSTest::replaced(
            PCSTest::machineObject(CPCSFabricThicknessStratConstant::className), "<Trace>0 ",
            "<Trace>" + std::to_string(trace) + " ");
    }
};

TEST_F(PCSStrategyBaseTest, TheFlagsFollowInitialiseConfigurationAndStart)
{
    CPCSFabricThicknessStratConstant strategy;
    EXPECT_FALSE(strategy.isInitialized() || strategy.isConfigured() || strategy.isStarted());
    EXPECT_EQ(strategy.getObjectId(), 1);
    EXPECT_STREQ(strategy.getStrategyName(), "Constant");
    EXPECT_STREQ(strategy.getName(), "PCS_CPCSFabricThicknessStratConstant");

    strategy.initialize(SYMI::CStepTokenPtr());
    EXPECT_TRUE(strategy.isInitialized());
    ASSERT_TRUE(PCSTest::readInto(strategy, withTrace(0)));
    EXPECT_TRUE(strategy.isConfigured());
    strategy.start();
    EXPECT_TRUE(strategy.isStarted());

    // A new reading or a new initialisation asks for a new start.
    ASSERT_TRUE(PCSTest::readInto(strategy, withTrace(0)));
    // Only the started flag is withdrawn. The start that follows would die if the reading had also
    // cleared the initialised flag.
    EXPECT_FALSE(strategy.isStarted());
    strategy.start();
    strategy.initialize(SYMI::CStepTokenPtr());
    EXPECT_FALSE(strategy.isStarted());
}

TEST_F(PCSStrategyBaseTest, StartBeforeInitialiseOrConfigurationIsABrokenInvariant)
{
    // The threadsafe style runs each death test in a freshly executed process instead of
    // continuing in a bare fork. The two blocks each leave out one precondition, first initialise
    // and then the configuration, and must die with the same message.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            CPCSFabricThicknessStratConstant strategy;
            PCSTest::readInto(strategy, withTrace(0));
            strategy.start();
        },
        "starts only initialised and configured");
    EXPECT_DEATH(
        {
            CPCSFabricThicknessStratConstant strategy;
            strategy.initialize(SYMI::CStepTokenPtr());
            strategy.start();
        },
        "starts only initialised and configured");
}

// Stamps in counter units (nanoseconds on this host).
TEST_F(PCSStrategyBaseTest, TheFirstTimeStampAfterStartOrInitialiseGivesZeroTheNextTheDifference)
{
    CPCSFabricThicknessStratConstant strategy;
    strategy.initialize(SYMI::CStepTokenPtr());
    ASSERT_TRUE(PCSTest::readInto(strategy, withTrace(0)));
    strategy.start();
    strategy.takeTimeStamp(5'000'000'000);
    EXPECT_EQ(strategy.getElapsedUs(), 0);
    strategy.takeTimeStamp(5'010'000'000);
    // 5'010'000'000 less 5'000'000'000 is 10'000'000 ns, or 10'000 us. The next stamp is measured
    // from this one and not from the first, which gives 250 us.
    EXPECT_EQ(strategy.getElapsedUs(), 10'000);
    strategy.takeTimeStamp(5'010'250'000);
    EXPECT_EQ(strategy.getElapsedUs(), 250);
    // Starting again drops the previous stamp. Were it kept, the next one would report 3'989'750
    // us, the whole pause since the last stamp.
    strategy.start();
    strategy.takeTimeStamp(9'000'000'000);
    EXPECT_EQ(strategy.getElapsedUs(), 0);
    strategy.initialize(SYMI::CStepTokenPtr());
    // No start comes in between, so this shows that initialise alone drops the old stamp.
    strategy.takeTimeStamp(9'500'000'000);
    EXPECT_EQ(strategy.getElapsedUs(), 0);
}

TEST_F(PCSStrategyBaseTest, TheTraceDividerTracesTheFirstCallAfterStartAndThenEveryTraceTh)
{
    struct Case
    {
        int32_t trace;
        std::vector<int> calls;
    };
    // With a divider of 3, calls 1, 4 and 7 of the eight are due and the next would be call 10.
    // Zero and negative dividers switch tracing off, and 1 traces every call.
    for (const Case& c :
         {Case{3, {1, 4, 7}}, Case{0, {}}, Case{-2, {}}, Case{1, {1, 2, 3, 4, 5, 6, 7, 8}}})
    {
        CPCSFabricThicknessStratConstant strategy;
        strategy.initialize(SYMI::CStepTokenPtr());
        ASSERT_TRUE(PCSTest::readInto(strategy, withTrace(c.trace)));
        strategy.start();
        std::vector<int> traced;
        for (int call = 1; call <= 8; ++call)
            if (strategy.traceDue())
                traced.push_back(call);
        EXPECT_EQ(traced, c.calls) << "Trace " << c.trace;
        // start begins the count again.
        strategy.start();
        // For a divider of 3 this would be call 9, which is not due, so a true result shows that
        // start really reset the count.
        EXPECT_EQ(strategy.traceDue(), c.trace > 0);
    }
}

class PCSSpringTest : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        CMessagingFixture::SetUp();
        // Published parameters are kept outside the fixture and would outlast a test, so they are
        // forgotten both before and after; otherwise a spring rate from one test would override
        // the configured one in the next.
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        m_peer = std::make_unique<MSGITest::CTestThread>("Peer", 20);
    }
    void TearDown() override
    {
        m_peer.reset();
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        CMessagingFixture::TearDown();
    }

    // Sends from the peer thread and then waits until all threads are idle, so the getters that a
    // test calls next already see the value. A null value publishes a parameter that carries none.
    void publish(int id, PARI::CVariant* value)
    {
        m_peer->run([&] {
            PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
            sender.send(PARI::CParameterPtr(new PARI::CParameter(id, value)));
        });
        OXF::waitAllIdle();
    }

    std::unique_ptr<MSGITest::CTestThread> m_peer;
    // Never read from a file here, so 3000 and 0.635 are the values the class itself starts with;
    // they equal the shipped ones.
    PCS::CSharedGeneralConfig shared;
};

TEST_F(PCSSpringTest, ThePreloadIsThePublishedMinimumPressureInNewtonsElseSpringF0)
{
    EXPECT_FLOAT_EQ(shared.getSpringPreload(), 3.0f);
    publish(PARI::TAV_PFP_SPRING_MIN_PRESSURE, new PARI::CVariant(int32_t{2500}));
    // The published 2500 becomes 2.5 N, the same division by 1000 that turns the configured 3000
    // into 3.0.
    EXPECT_FLOAT_EQ(shared.getSpringPreload(), 2.5f);
    EXPECT_EQ(shared.getSpringF0(), 3000) << "the configuration stays as read";
    // A parameter without a value leaves the configured preload.
    publish(PARI::TAV_PFP_SPRING_MIN_PRESSURE, nullptr);
    EXPECT_FLOAT_EQ(shared.getSpringPreload(), 3.0f);
}

// A rate of 0 or below, or not finite, would divide the controller's force by zero.
TEST_F(PCSSpringTest, ThePublishedRateIsTakenOnlyAboveZeroAndARefusedOneIsTracedOnce)
{
    CMDITest::CZoneTraces traces({"PCS"});
    EXPECT_FLOAT_EQ(shared.getSpringRate(), 0.635f);
    publish(PARI::TAV_PFP_SPRING_RATE, new PARI::CVariant(0.8f));
    EXPECT_FLOAT_EQ(shared.getSpringRate(), 0.8f);

    publish(PARI::TAV_PFP_SPRING_RATE, new PARI::CVariant(-1.0f));
    // A refused rate falls back to the configured 0.635, not to the 0.8 accepted before it. The
    // second call must give the same rate without tracing again.
    EXPECT_FLOAT_EQ(shared.getSpringRate(), 0.635f);
    EXPECT_FLOAT_EQ(shared.getSpringRate(), 0.635f);
    EXPECT_EQ(traces.take(), (std::vector<std::string>{
                                 "PCS 3 PCS_CSharedGeneralConfig: TAV_PFP_SPRING_RATE -1 is not "
                                 "above 0 and finite, SpringRate 0.635 kept"}));

    // Each refused value is traced afresh, once for two calls. NaN is the awkward case: it never
    // compares equal to itself, so a plain comparison with the last refused value would trace it
    // on both calls.
    for (float refused :
         {0.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()})
    {
        publish(PARI::TAV_PFP_SPRING_RATE, new PARI::CVariant(refused));
        EXPECT_FLOAT_EQ(shared.getSpringRate(), 0.635f) << refused;
        EXPECT_FLOAT_EQ(shared.getSpringRate(), 0.635f) << refused;
        EXPECT_EQ(traces.take().size(), 1u) << refused;
    }
}

} // namespace
