// The pressure-setting strategies: the thickness correction table, each variant's base value and
// limits, and the smoothing over the last samples. Expected values are worked out beside each
// case.
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "presser_foot/PCS/CPCSPressureSettingStratConstant.h"
#include "presser_foot/PCS/CPCSPressureSettingStratFloating.h"
#include "presser_foot/PCS/CPCSPressureSettingStratRegulation.h"
#include "presser_foot/PCSI/CPressureSettingInput.h"
#include "presser_foot/PCSI/CPressureSettingResult.h"
#include "presser_foot/tests/PCSTestSupport.h"
#include "runtime/tests/MSGITestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

using PCS::CBasePressureSetting;
using CCorrection = CBasePressureSetting::CThicknessCorrection;
using CPoint = CCorrection::CThicknToPressurePoint;

CCorrection table(std::initializer_list<std::pair<float, int32_t>> points)
{
    CCorrection correction;
    for (const auto& [thickness, value] : points)
        correction.getPoints().push_back(std::make_unique<CPoint>(thickness, value));
    return correction;
}

TEST(PCSThicknessCorrection, TheCorrectionIsLinearBetweenPointsAndConstantBeyondThem)
{
    // {(0.5, 0), (2.5, 1000)}: 1.5 is halfway, 1000 x 0.5; 1.0 a quarter, 1000 x 0.25; 0.2 lies
    // below every point (the first above it); 2.5 and 3.0 at or above the last.
    const CCorrection two = table({{0.5f, 0}, {2.5f, 1000}});
    for (const auto& [thickness, expected] :
         {std::pair{1.5f, 500}, {0.2f, 0}, {2.5f, 1000}, {3.0f, 1000}, {1.0f, 250}})
        EXPECT_EQ(two.lookup(thickness), expected) << thickness;
    // Equal thicknesses: the last point at or below 1.0 is the second, none lies above.
    EXPECT_EQ(table({{1.0f, 300}, {1.0f, 700}}).lookup(1.0f), 700);
    EXPECT_EQ(table({{1.0f, 300}}).lookup(1.0f), 0) << "one point gives no correction";
    EXPECT_EQ(table({}).lookup(1.0f), 0);
    // Truncated toward zero: 1000 x (1/3) = 333.3; -1000 x (1/3) = -333.3.
    EXPECT_EQ(table({{0.0f, 0}, {3.0f, 1000}}).lookup(1.0f), 333);
    EXPECT_EQ(table({{0.0f, 0}, {3.0f, -1000}}).lookup(1.0f), -333);
}

class PCSPressureSettingTest : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        CMessagingFixture::SetUp();
        PARI::CMsgPARParameterChanged::forgetLastParameters();
    }
    void TearDown() override
    {
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        CMessagingFixture::TearDown();
    }

    template <class T>
    static std::unique_ptr<T> started(const std::string& edit = "", const std::string& to = "")
    {
        auto strategy = std::make_unique<T>();
        std::string text = PCSTest::machineObject(T::className);
        if (!edit.empty())
            text = PCSTest::replaced(text, edit, to);
        EXPECT_TRUE(PCSTest::readInto(*strategy, text));
        strategy->initialize(SYMI::CStepTokenPtr());
        strategy->start();
        return strategy;
    }

    static int32_t required(CBasePressureSetting& strategy, int32_t nominal, float steady = 0.0f)
    {
        PCSI::CFabricThicknessResult thickness;
        thickness.steadyThickness = steady;
        thickness.calculatedThickness = steady;
        PCSI::CPressureSettingInput input;
        input.fill(nominal, thickness);
        PCSI::CPressureSettingResult result;
        EXPECT_TRUE(strategy.calculate(input, result));
        return result.requiredPressure;
    }

    void publish(int id, int32_t value)
    {
        MSGITest::CTestThread peer("Peer", 20);
        peer.run([&] {
            PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
            sender.send(PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value))));
        });
        OXF::waitAllIdle();
    }
};

// Regulation: nominal, at least the preload 3.0 N = 3000, at most 22000. Constant: nominal, at
// most 22000. Floating: (3.0 + 0.635 x 2.0 x 0.16) x 1000 = 3203.2, truncated; with the preload
// published as 4000 mN, 4203.
TEST_F(PCSPressureSettingTest, EachVariantHasItsBaseAndLimits)
{
    // At thickness 0 the machine's "Regulation" table gives 0.
    auto regulation = started<PCS::CPCSPressureSettingStratRegulation>();
    auto constant = started<PCS::CPCSPressureSettingStratConstant>();
    auto floating = started<PCS::CPCSPressureSettingStratFloating>();
    struct Case
    {
        CBasePressureSetting* strategy;
        int32_t nominal;
        int32_t expected;
    };
    for (const Case& c : {Case{regulation.get(), 2000, 3000}, Case{regulation.get(), 25000, 22000},
                          Case{regulation.get(), 8000, 8000}, Case{constant.get(), 2000, 2000},
                          Case{constant.get(), 25000, 22000}, Case{constant.get(), -50, -50},
                          Case{floating.get(), 2000, 3203}, Case{floating.get(), 25000, 3203}})
        EXPECT_EQ(required(*c.strategy, c.nominal), c.expected)
            << c.strategy->getStrategyName() << " " << c.nominal;

    publish(PARI::TAV_PFP_SPRING_MIN_PRESSURE, 4000);
    EXPECT_EQ(required(*floating, 2000), 4203);
    EXPECT_EQ(required(*regulation, 2000), 4000) << "the preload limit follows too";
}

// The machine's "Regulation" table {(0, 0), (2, 1000), (6, 3000)}: at a steady 3 mm,
// 1000 + 2000 x 0.25 = 1500 on top of the nominal 8000, before the limits: 25000 + 1500 is cut.
TEST_F(PCSPressureSettingTest, TheSteadyThicknessAddsTheCorrectionBeforeTheLimits)
{
    auto regulation = started<PCS::CPCSPressureSettingStratRegulation>();
    EXPECT_EQ(required(*regulation, 8000, 3.0f), 9500);
    EXPECT_EQ(required(*regulation, 25000, 3.0f), 22000);
    EXPECT_EQ(required(*regulation, 1000, 1.0f), 3000);
}

// SmoothingCount 3 over 3000 6000 9000 12000: 3000, 9000/2, 18000/3, 27000/3. SmoothingCount 2
// over 3000 4001: 3000, 7001/2 = 3500 truncated.
TEST_F(PCSPressureSettingTest, TheResultIsTheTruncatedAverageOfTheLastSmoothingCountValues)
{
    struct Case
    {
        int32_t smoothing;
        std::vector<int32_t> nominals;
        std::vector<int32_t> expected;
    };
    for (const Case& c : {Case{3, {3000, 6000, 9000, 12000}, {3000, 4500, 6000, 9000}},
                          Case{2, {3000, 4001}, {3000, 3500}}, Case{1, {3000, 7000}, {3000, 7000}}})
    {
        auto constant = started<PCS::CPCSPressureSettingStratConstant>(
            "<SmoothingCount>1 ", "<SmoothingCount>" + std::to_string(c.smoothing) + " ");
        std::vector<int32_t> got;
        for (int32_t nominal : c.nominals)
            got.push_back(required(*constant, nominal));
        EXPECT_EQ(got, c.expected) << "SmoothingCount " << c.smoothing;
        // start empties the buffer: the next result is that sample's own value.
        constant->start();
        EXPECT_EQ(constant->getCalculation().getRequired(), 5000) << "PressureMin";
        EXPECT_EQ(required(*constant, 12000), 12000);
    }
}

// Values a configuration may bring that no 32-bit pressure holds give its ends, never an
// undefined conversion or overflow: a spring offset of ±1e30 increments; the largest nominal
// pressure with the "Regulation" table's 3000 mN at 6 mm on top.
TEST_F(PCSPressureSettingTest, PressuresBeyondTheRangeStopAtItsEnds)
{
    for (const auto& [offset, expected] : {std::pair{"1e30 ", INT32_MAX}, {"-1e30 ", INT32_MIN}})
    {
        auto floating = started<PCS::CPCSPressureSettingStratFloating>(
            "<AdditionalPressureOffset>2.0 ", std::string("<AdditionalPressureOffset>") + offset);
        EXPECT_EQ(required(*floating, 0), expected) << offset;
    }
    auto regulation = started<PCS::CPCSPressureSettingStratRegulation>("<PressureMax>22000 ",
                                                                       "<PressureMax>2147483647 ");
    EXPECT_EQ(required(*regulation, INT32_MAX, 6.0f), INT32_MAX);
    EXPECT_EQ(CBasePressureSetting::toPressure(std::nan("")), 0);
    EXPECT_EQ(CBasePressureSetting::toPressure(-2.9), -2);
}

} // namespace
