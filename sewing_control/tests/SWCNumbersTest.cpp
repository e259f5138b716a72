// The numeric and text helpers: the plane's angle convention, rounding, quantising a parameter
// to a step, linear maps between ranges and the comma-separated lists of tool names. The
// expected values are worked out by hand beside each case.
#include "sewing_control/SWC/CSWCHelper.h"

#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "runtime/OSSWin32/COSServiceMGR.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using SWC::CSWCHelper;

// Fixture for the helper tests; its two static functions build a float parameter with limits and
// read back one of its value layers.
class SWCNumbersTest : public ::testing::Test
{
protected:
    // gtest builds a new fixture object for each test, so the default service manager is installed
    // before any test body creates a parameter.
    SWCNumbersTest() { OSSWin32::COSServiceMGR::installDefault(); }

    // A scale parameter with the given DEFAULT value and limits (max < 0: none).
    static PARI::CParameterHandle scale(float value, float min, float max)
    {
        // A negative max is passed on as a null maximum, so this helper cannot build a parameter
        // whose upper limit is below zero.
        return PARI::CParameterHandle(new PARI::CParameter(
            PARI::SEW_PATTERN_SCALE_X, new PARI::CVariant(value), new PARI::CVariant(min),
            max < 0.0F ? nullptr : new PARI::CVariant(max)));
    }
    static float layer(const PARI::CParameterHandle& p, int which)
    {
        // The value is dereferenced unchecked, so ask only for layers the test has set; whether a
        // layer exists is checked with isLayerSet.
        return p->getValue(which, false)->getFloat();
    }
};

TEST_F(SWCNumbersTest, AnglesRunCounterClockwiseFromPlusY)
{
    struct SCase
    {
        double x, y, angle;
    };
    // The angle grows from +Y towards -X, so (-1, 0) gives 90 and (1, 0) gives 270. The null
    // vector has no direction, yet the result is fixed at 180.
    const SCase cases[] = {
        {0, 1, 0},
        {-1, 1, 45},
        {-1, 0, 90},
        {-1, -1, 135},
        {0, -1, 180},
        {1, -1, 225},
        {1, 0, 270},
        {1, 1, 315},
        {0, 0, 180},                 // the null vector
        {-1, 2, 26.565051177077990}, // atan(0.5)
    };
    for (const SCase& c : cases)
    {
        // Starts outside the expected angles, so a call that left the output unwritten would fail.
        double angle = -1;
        CSWCHelper::getVectorAngle(c.x, c.y, angle);
        EXPECT_NEAR(angle, c.angle, 1e-9) << c.x << ", " << c.y;
    }
    EXPECT_DOUBLE_EQ(CSWCHelper::getPi(), 3.14159265358979323846);
    EXPECT_DOUBLE_EQ(CSWCHelper::getDistance(-3, 4), 5.0);
}

TEST_F(SWCNumbersTest, RoundingRangesAndThousandths)
{
    // Halves round away from zero on both sides: 2.5 becomes 3 and -2.5 becomes -3.
    EXPECT_EQ(CSWCHelper::roundToInt(2.5), 3);
    EXPECT_EQ(CSWCHelper::roundToInt(-2.5), -3);
    EXPECT_EQ(CSWCHelper::roundToInt(-0.4), 0);
    EXPECT_EQ(CSWCHelper::roundToInt(2.49), 2);
    float v = 0;
    CSWCHelper::fromThousandths(-1250, v);
    EXPECT_FLOAT_EQ(v, -1.25F);
    // Each sign is checked against the bound on its own side only.
    EXPECT_TRUE(CSWCHelper::isInRange(-2.0, -3.0, 1.0));
    EXPECT_FALSE(CSWCHelper::isInRange(-4.0, -3.0, 1.0));
    // A positive value is compared with the upper bound alone, so 1.0 passes although the lower
    // bound is 5.0; the bound itself still counts as inside.
    EXPECT_TRUE(CSWCHelper::isInRange(1.0, 5.0, 1.0));
    EXPECT_FALSE(CSWCHelper::isInRange(1.5, -3.0, 1.0));
}

TEST_F(SWCNumbersTest, QuantisingRoundsTheLimitsAndEveryLayerToTheStep)
{
    // 0.2 / 0.5 = 0.4 -> 0; 3.76 / 0.5 = 7.52 -> 8 -> 4.0; 1.3 / 0.5 = 2.6 -> 3 -> 1.5.
    PARI::CParameterHandle p = scale(1.0F, 0.2F, 3.76F);
    p->setTempValue(new PARI::CVariant(1.3F));
    p->setUserValue(new PARI::CVariant(0.8F)); // 1.6 -> 2 -> 1.0
    CSWCHelper::quantizeParameter(p, 0.5);
    EXPECT_FLOAT_EQ(p->getMin()->getFloat(), 0.0F);
    EXPECT_FLOAT_EQ(p->getMax()->getFloat(), 4.0F);
    EXPECT_FLOAT_EQ(layer(p, PARI::TEMP), 1.5F);
    EXPECT_FLOAT_EQ(layer(p, PARI::USER), 1.0F);
    EXPECT_FLOAT_EQ(layer(p, PARI::DEFAULT), 1.0F);

    // Without a maximum both limits stay; only the layers are rounded (1.3 -> 1.5).
    PARI::CParameterHandle open = scale(1.3F, 0.2F, -1.0F);
    CSWCHelper::quantizeParameter(open, 0.5);
    // Rounding to the step would have turned 0.2 into 0.0, so 0.2 proves the minimum was left
    // alone.
    EXPECT_FLOAT_EQ(open->getMin()->getFloat(), 0.2F);
    EXPECT_FLOAT_EQ(layer(open, PARI::DEFAULT), 1.5F);
    // Quantising must not create a layer that was not set before.
    EXPECT_FALSE(open->isLayerSet(PARI::TEMP));

    // By count 4: steps of 0.25 (1.3 / 0.25 = 5.2 -> 5 -> 1.25; 3.76 -> 15.04 -> 3.75).
    PARI::CParameterHandle counted = scale(1.3F, 0.2F, 3.76F);
    // The minimum also moves: 0.2 / 0.25 = 0.8, which rounds to 1 step, so 0.25.
    CSWCHelper::quantizeParameterByCount(counted, 4);
    EXPECT_FLOAT_EQ(layer(counted, PARI::DEFAULT), 1.25F);
    EXPECT_FLOAT_EQ(counted->getMin()->getFloat(), 0.25F);
    EXPECT_FLOAT_EQ(counted->getMax()->getFloat(), 3.75F);
}

TEST_F(SWCNumbersTest, LinearMapsAndRangesByVariantsAndParameters)
{
    float v = 5;
    CSWCHelper::linearMap(0, 10, 100, 200, v);
    EXPECT_FLOAT_EQ(v, 150);
    // Equal input bounds would divide by zero: the value becomes outMin.
    v = 7;
    CSWCHelper::linearMap(3, 3, -1, 1, v);
    EXPECT_FLOAT_EQ(v, -1);

    // String bounds on the input side map from 0..1.
    const PARI::CVariant low("a"), high("b"), outLow(10.0F), outHigh(int32_t(20));
    v = 0.25F;
    // A quarter of the way from 10 to 20 is 12.5; the output bounds may mix a float and an integer
    // variant.
    CSWCHelper::mapRange(&low, &high, &outLow, &outHigh, v);
    EXPECT_FLOAT_EQ(v, 12.5F);
    v = 0.25F;
    // With one bound missing the value stays as it was.
    CSWCHelper::mapRange(&low, nullptr, &outLow, &outHigh, v);
    EXPECT_FLOAT_EQ(v, 0.25F);

    // The effective limits: a dynamic minimum counts.
    PARI::CParameterHandle from = scale(0, 0, 10);
    PARI::CParameterHandle to = scale(0, 0, 100);
    // The target range is now 50..100, so 5 out of 0..10 lands halfway at 75; with the static
    // minimum of 0 it would be 50.
    to->setDynamicMin(new PARI::CVariant(50.0F));
    v = 5;
    CSWCHelper::mapRangeByParameters(PARI::CParameterPtr(from.get()), PARI::CParameterPtr(to.get()),
                                     v);
    EXPECT_FLOAT_EQ(v, 75);
    CSWCHelper::mapRangeByParameters(PARI::CParameterPtr(), PARI::CParameterPtr(to.get()), v);
    EXPECT_FLOAT_EQ(v, 75);
}

TEST_F(SWCNumbersTest, ListsKeepTheEntriesThatOccurInTheKey)
{
    struct SCase
    {
        const char* list;
        const char* key;
        const char* result;
    };
    // An inner empty entry is kept, because an empty text occurs in every key, but a leading or
    // trailing one leaves no comma behind.
    const SCase cases[] = {
        {"A,B,C", "ABD", "A,B"}, {"A,,B", "AB", "A,,B"}, {",A", "A", "A"},
        {"A,B,", "AB", "A,B"},   {"", "AB", ""},         {"X,Y", "AB", ""},
    };
    for (const SCase& c : cases)
    {
        // The old text must be gone afterwards, even when no entry matches and the result is
        // empty.
        std::string result = "old";
        CSWCHelper::filterList(c.list, c.key, result);
        EXPECT_EQ(result, c.result) << c.list << " / " << c.key;
    }

    std::string token = "x";
    // Index 2 is itself a comma, so nothing is appended and the same position comes back. Reading
    // from 3 appends "cd" to the existing "x" and returns 5, the next comma, so a caller must step
    // past the separator to move on.
    EXPECT_EQ(CSWCHelper::readToken(2, ',', "ab,cd,e", token), 2u);
    EXPECT_EQ(token, "x");
    EXPECT_EQ(CSWCHelper::readToken(3, ',', "ab,cd,e", token), 5u);
    EXPECT_EQ(token, "xcd");
    EXPECT_TRUE(CSWCHelper::occursIn("", "abc"));
    EXPECT_FALSE(CSWCHelper::occursIn("abcd", "abc"));

    // From a parameter, then the fallback or the override.
    PARI::CParameterPtr feet(
        new PARI::CParameter(PARI::TAV_PRESSER_FOOT_RECOMMENDATION, new PARI::CVariant("1A,3A,5")));
    std::string result = "kept";
    CSWCHelper::filterListParameter(result, PARI::CParameterPtr(), "3A");
    EXPECT_EQ(result, "kept");
    // None of 1A, 3A and 5 occurs in "9", so the fallback is used; the next key contains 3A and 5
    // and needs none.
    CSWCHelper::filterListWithFallback(result, feet, "9", "1A", "", false);
    EXPECT_EQ(result, "1A");
    CSWCHelper::filterListWithFallback(result, feet, "3A5", "1A", "", false);
    EXPECT_EQ(result, "3A,5");
    // With the flag set the override wins, although the list has matches for this key.
    CSWCHelper::filterListWithFallback(result, feet, "3A5", "1A", "2", true);
    EXPECT_EQ(result, "2");
}

TEST_F(SWCNumbersTest, PaddingAndRepeating)
{
    std::string s = "|";
    // The width covers only the appended text, so "ab" gets three leading spaces whatever the
    // string already holds.
    CSWCHelper::appendPadded(s, "ab", 5);
    EXPECT_EQ(s, "|   ab");
    // A width smaller than the text adds no padding and cuts nothing off.
    CSWCHelper::appendPadded(s, "ab", 1);
    EXPECT_EQ(s, "|   abab");
    CSWCHelper::appendRepeated(s, "-", 3);
    // A negative count appends nothing.
    CSWCHelper::appendRepeated(s, "+", -1);
    EXPECT_EQ(s, "|   abab---");
}

} // namespace
