// The fabric-thickness strategies: the feed-dog windows by angle and speed, the pairs the
// elasticity estimator accepts and its statistics, and what each variant makes of down and up
// samples. Expected values are worked out by hand beside each case.
#include "presser_foot/PCS/CFabElastCurrentMsrm.h"
#include "presser_foot/PCS/CPCSFabricThicknessStratConstant.h"
#include "presser_foot/PCS/CPCSFabricThicknessStratFloating.h"
#include "presser_foot/PCS/CPCSFabricThicknessStratRegulation.h"
#include "presser_foot/PCSI/CFabricThicknessResult.h"
#include "presser_foot/tests/PCSTestSupport.h"
#include "runtime/OSSWin32/COSServiceMGR.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using PCS::CBaseFabricThickness;
using PCS::CFabElastCurrentMsrm;
using PCSTest::sample;

class PCSFabricThicknessTest : public ::testing::Test
{
protected:
    PCSFabricThicknessTest() { OSSWin32::COSServiceMGR::installDefault(); }

    // The strategy with the machine's configuration, initialised and started.
    template <class T> static std::unique_ptr<T> started()
    {
        auto strategy = std::make_unique<T>();
        EXPECT_TRUE(PCSTest::readInto(*strategy, PCSTest::machineObject(T::className)));
        strategy->initialize(SYMI::CStepTokenPtr());
        strategy->start();
        return strategy;
    }

    // One sample through calculate; returns the result.
    static PCSI::CFabricThicknessResult feed(PCS::CBaseFabricThickness& strategy, float angle,
                                             float foot, int32_t speed = 0, bool flag = false)
    {
        PCSI::CFabricThicknessResult result;
        EXPECT_TRUE(strategy.calculate(sample(angle, foot, speed, flag), result));
        return result;
    }

    // pairs pairs of an up sample (down + difference) and then a down sample, at standstill; the
    // pair is made by the down sample, so nothing is held afterwards.
    static void feedPairs(PCS::CBaseFabricThickness& strategy, int pairs, float down,
                          float difference)
    {
        for (int i = 0; i < pairs; ++i)
        {
            feed(strategy, 180.0f, down + difference);
            feed(strategy, 300.0f, down);
        }
    }

    PCS::CSharedGeneralConfig shared;
    CBaseFabricThickness::CBaseConfig config{&shared};
};

// Defaults: down 275..90 (through 0, end 450), up 140..220. The starts move by
// speed x 0.006 x settling time: at 1000 rpm down 275 + 90 = 365, up 140 + 36 = 176; at 2000 rpm
// down 455, past its end 450.
TEST_F(PCSFabricThicknessTest, SamplesAreClassifiedByAngleWithSpeedShiftedStartsAndWrapThroughZero)
{
    CBaseFabricThickness::CFeedDogWindow window(&config);
    EXPECT_FLOAT_EQ(window.getDownEnd(), 450.0f);
    EXPECT_FLOAT_EQ(window.getUpEnd(), 220.0f);

    struct Case
    {
        int32_t speed;
        float angle;
        bool flag;
        const char* expected;
    };
    const Case cases[] = {
        {0, 300.0f, false, "down"},    {0, 80.0f, false, "down"},     {0, 440.0f, false, "down"},
        {0, 275.0f, false, "down"},    {0, 90.0f, false, "down"},     {0, 180.0f, false, "up"},
        {0, 140.0f, false, "up"},      {0, 220.0f, false, "up"},      {0, 100.0f, false, "none"},
        {0, 120.0f, false, "none"},    {0, 230.0f, false, "none"},    {1000, 362.0f, false, "none"},
        {1000, 2.0f, false, "none"},   {1000, 370.0f, false, "down"}, {1000, 10.0f, false, "down"},
        {1000, 175.0f, false, "none"}, {1000, 177.0f, false, "up"},   {2000, 300.0f, false, "none"},
        {0, 180.0f, true, "down"},     {3000, 100.0f, true, "down"},
    };
    for (const Case& c : cases)
    {
        const bool in = window.classify(c.speed, c.angle, c.flag);
        const std::string got = !in ? "none" : window.isUp() ? "up" : "down";
        EXPECT_EQ(got, c.expected) << c.speed << " rpm at " << c.angle << " flag " << c.flag;
        EXPECT_EQ(in, window.isInWindow());
    }
}

TEST_F(PCSFabricThicknessTest, TheWindowEndsFollowTheConfigurationEachTimeItIsRead)
{
    auto strategy = std::make_unique<PCS::CPCSFabricThicknessStratConstant>();
    std::string text = PCSTest::machineObject(strategy->getName());
    text = PCSTest::replaced(text, "<FeeddogAngleUpEnd>220.0 ", "<FeeddogAngleUpEnd>20.0 ");
    text = PCSTest::replaced(text, "<FeeddogAngleDownEnd>90.0 ", "<FeeddogAngleDownEnd>300.0 ");
    ASSERT_TRUE(PCSTest::readInto(*strategy, text));
    EXPECT_FLOAT_EQ(strategy->getWindow().getDownEnd(), 300.0f);
    EXPECT_FLOAT_EQ(strategy->getWindow().getUpEnd(), 380.0f);
}

// Limits after reset: below 1.05 + 0.16 = 1.21, above -0.16, both strict.
TEST_F(PCSFabricThicknessTest, PairsAreTakenOnlyBetweenTheLimitsAndNoneBeforeTheFirstReset)
{
    CFabElastCurrentMsrm estimator(&config);
    estimator.addSample(2.0f, false);
    EXPECT_FALSE(estimator.addSample(2.8f, true)) << "limits of 99.9 before the first reset";

    estimator.reset();
    EXPECT_FLOAT_EQ(estimator.getUpperLimit(), 1.21f);
    EXPECT_FLOAT_EQ(estimator.getLowerLimit(), -0.16f);
    struct Case
    {
        float down;
        float up;
        bool accepted;
    };
    const Case cases[] = {
        {2.0f, 2.8f, true},  {2.0f, 3.2f, true},   {2.0f, 1.85f, true}, {2.0f, 3.21f, false},
        {2.0f, 3.5f, false}, {2.16f, 2.0f, false}, {2.0f, 1.5f, false},
    };
    for (const Case& c : cases)
    {
        estimator.reset();
        EXPECT_FALSE(estimator.addSample(c.down, false));
        EXPECT_EQ(estimator.addSample(c.up, true), c.accepted) << c.down << " to " << c.up;
        EXPECT_EQ(estimator.getSamples().size(), c.accepted ? 1u : 0u);
        // Accepted or not, the pair is released: a lone up sample makes none.
        EXPECT_FALSE(estimator.addSample(c.up, true));
    }

    // The latest down sample is kept, and the first up sample of a pair.
    estimator.reset();
    estimator.addSample(1.0f, false);
    estimator.addSample(2.0f, false);
    ASSERT_TRUE(estimator.addSample(2.5f, true));
    EXPECT_FLOAT_EQ(estimator.getSamples().back().difference, 0.5f);
    estimator.addSample(2.6f, true);
    estimator.addSample(2.9f, true);
    ASSERT_TRUE(estimator.addSample(2.0f, false));
    EXPECT_FLOAT_EQ(estimator.getSamples().back().difference, 0.6f);
}

// Five pairs of 0.84: mean 0.84, deviation 0, elasticity 1 - 0.84 / 1.05 = 0.2, relative
// deviation 0. Differences 0.8 0.9 1.0 0.8 0.9: mean 0.88, squares .0064 .0004 .0144 .0064 .0004
// = .028, over n - 1 = 4: .007, deviation 0.083666, relative 0.079682.
TEST_F(PCSFabricThicknessTest, TheStatisticsUseTheHeldPairsFromTheMinimalCountOn)
{
    CFabElastCurrentMsrm estimator(&config);
    estimator.reset();
    auto pair = [&](float difference) {
        estimator.addSample(2.0f, false);
        estimator.addSample(2.0f + difference, true);
        estimator.update();
    };
    for (int i = 0; i < 4; ++i)
        pair(0.84f);
    EXPECT_FLOAT_EQ(estimator.getElasticity(), 0.0f);
    EXPECT_FLOAT_EQ(estimator.getRelativeDeviation(), 1.0f);
    EXPECT_NEAR(estimator.getRiseAllowance(), 1.05f, 1e-6);
    EXPECT_NEAR(estimator.getNoiseBand(), 1.05f, 1e-6);

    pair(0.84f);
    EXPECT_NEAR(estimator.getMean(), 0.84f, 1e-5);
    EXPECT_NEAR(estimator.getStandardDeviation(), 0.0f, 1e-5);
    EXPECT_NEAR(estimator.getElasticity(), 0.2f, 1e-5);
    EXPECT_NEAR(estimator.getRelativeDeviation(), 0.0f, 1e-5);
    EXPECT_NEAR(estimator.getRiseAllowance(), 0.84f, 1e-5);

    for (float difference : {0.8f, 0.9f, 1.0f, 0.8f, 0.9f})
        pair(difference);
    ASSERT_EQ(estimator.getSamples().size(), 5u) << "at most ElastAverageCount pairs";
    EXPECT_NEAR(estimator.getMean(), 0.88f, 1e-5);
    EXPECT_NEAR(estimator.getStandardDeviation(), 0.083666f, 1e-5);
    EXPECT_NEAR(estimator.getRelativeDeviation(), 0.079682f, 1e-5);

    // The oldest pair goes first.
    pair(0.5f);
    EXPECT_NEAR(estimator.getSamples().front().difference, 0.9f, 1e-5);
    EXPECT_NEAR(estimator.getSamples().back().difference, 0.5f, 1e-5);
}

// Rise allowance 0.84 and band 0 after five pairs of 0.84: d = 3.0 - 0.84 - 2.0 = 0.16, so
// 2.0 + 0.16. After four: allowance 1.05, band 1.05, d = -0.05 inside the band, so 2.0.
TEST_F(PCSFabricThicknessTest, RegulationCorrectsTheSteadyThicknessByTheRiseBeyondTheAllowance)
{
    for (const auto& [pairs, expected] : {std::pair{5, 2.16f}, std::pair{4, 2.0f}})
    {
        auto strategy = started<PCS::CPCSFabricThicknessStratRegulation>();
        feedPairs(*strategy, pairs, 2.0f, 0.84f);
        EXPECT_FLOAT_EQ(strategy->getCalculation().steadyThickness, 2.0f);
        const PCSI::CFabricThicknessResult result = feed(*strategy, 180.0f, 3.0f);
        EXPECT_TRUE(result.newSample);
        EXPECT_NEAR(result.calculatedThickness, expected, 1e-5) << pairs << " pairs";
        EXPECT_FLOAT_EQ(result.steadyThickness, 2.0f);
    }
    // Below the allowance by more than the band: d = 1.5 - 1.05 - 2.0 = -1.55, so 2.0 - 0.5.
    auto strategy = started<PCS::CPCSFabricThicknessStratRegulation>();
    feed(*strategy, 300.0f, 2.0f);
    EXPECT_NEAR(feed(*strategy, 180.0f, 1.5f).calculatedThickness, 1.5f, 1e-5);
}

// Speed 11 is not standstill: the down sample 2.4 changes only the steady thickness; the up
// sample averages: (3.0 + 2.0) / 2.
TEST_F(PCSFabricThicknessTest, FloatingFollowsDownSamplesOnlyAtStandstillAndAveragesUpSamples)
{
    auto strategy = started<PCS::CPCSFabricThicknessStratFloating>();
    feed(*strategy, 300.0f, 2.0f, 10);
    PCSI::CFabricThicknessResult result = feed(*strategy, 300.0f, 2.4f, 11);
    EXPECT_FLOAT_EQ(result.calculatedThickness, 2.0f);
    EXPECT_FLOAT_EQ(result.steadyThickness, 2.4f);
    result = feed(*strategy, 180.0f, 3.0f, 11);
    EXPECT_FLOAT_EQ(result.calculatedThickness, 2.5f);
    EXPECT_FLOAT_EQ(result.steadyThickness, 2.4f);
    // The speed flag counts as standstill, and as down at an up angle.
    result = feed(*strategy, 180.0f, 1.7f, 800, true);
    EXPECT_FLOAT_EQ(result.calculatedThickness, 1.7f);
    EXPECT_FLOAT_EQ(result.steadyThickness, 1.7f);
}

TEST_F(PCSFabricThicknessTest, ConstantAlwaysCalculatesZeroAndKeepsTheLastDownSampleAsSteady)
{
    auto strategy = started<PCS::CPCSFabricThicknessStratConstant>();
    for (const auto& [angle, foot, steady] :
         {std::tuple{300.0f, 2.2f, 2.2f}, std::tuple{180.0f, 3.0f, 2.2f},
          std::tuple{80.0f, 1.4f, 1.4f}, std::tuple{100.0f, 5.0f, 1.4f}})
    {
        const PCSI::CFabricThicknessResult result = feed(*strategy, angle, foot);
        EXPECT_EQ(result.calculatedThickness, 0.0f) << angle;
        EXPECT_FLOAT_EQ(result.steadyThickness, steady) << angle;
    }
}

// Outside both windows only the new-sample flag changes; the result carries the sample's
// actuator fields, time stamp and speed; start drops the pairs but keeps the thicknesses.
TEST_F(PCSFabricThicknessTest, ASampleOutsideTheWindowsChangesNothingAndStartKeepsTheThicknesses)
{
    auto strategy = started<PCS::CPCSFabricThicknessStratRegulation>();
    feedPairs(*strategy, 5, 2.0f, 0.84f);
    PCSI::CFabricThicknessInput input = sample(100.0f, 7.0f, 0);
    input.actuatorPosition = -1.5f;
    input.actuatorMoving = true;
    input.timeStamp = 123456;
    input.speed = 7;
    PCSI::CFabricThicknessResult result;
    result.newSample = true;
    ASSERT_TRUE(strategy->calculate(input, result));
    EXPECT_FALSE(result.newSample);
    EXPECT_FLOAT_EQ(result.steadyThickness, 2.0f);
    EXPECT_FLOAT_EQ(result.calculatedThickness, 2.0f);
    EXPECT_FLOAT_EQ(result.actuatorPosition, -1.5f);
    EXPECT_TRUE(result.actuatorMoving);
    EXPECT_EQ(result.timeStamp, 123456);
    EXPECT_EQ(result.speed, 7);
    EXPECT_EQ(strategy->getEstimator().getSamples().size(), 5u);

    strategy->start();
    EXPECT_TRUE(strategy->getEstimator().getSamples().empty());
    EXPECT_FLOAT_EQ(strategy->getCalculation().steadyThickness, 2.0f);
    EXPECT_FLOAT_EQ(strategy->getCalculation().calculatedThickness, 2.0f);
}

} // namespace
