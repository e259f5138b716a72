// The kit's integer sine and cosine in whole degrees.
#include "platform/peg/PegTrig.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{

// Expected values: round(1024 * sin) and round(1024 * cos) worked out by hand:
// sin 30 = 0.5 -> 512; cos 30 = 0.866025 -> 886.81 -> 887; sin 45 = 0.707107 -> 724.08 -> 724;
// sin 1 = 0.0174524 -> 17.87 -> 18; cos 1 = 0.999848 -> 1023.84 -> 1024; sin 89 -> 1024,
// cos 89 -> 18. Other quadrants by sign, negative and large angles modulo 360: INT_MAX is 127
// (sin 53 = 0.798636 -> 818, -cos 53 = -0.601815 -> -616), INT_MIN is -128 = 232 (-sin 52 =
// -0.788011 -> -807, -cos 52 = -0.615661 -> -630).
TEST(PegTrig, SineAndCosineAreTheNearestIntegersTo1024TimesTheirValueForAnyWholeDegree)
{
    struct Case
    {
        int degrees;
        int32_t sine;
        int32_t cosine;
    };
    const Case cases[] = {
        {0, 0, 1024},      {1, 18, 1024},   {30, 512, 887},       {45, 724, 724},
        {89, 1024, 18},    {90, 1024, 0},   {120, 887, -512},     {180, 0, -1024},
        {210, -512, -887}, {270, -1024, 0}, {315, -724, 724},     {359, -18, 1024},
        {360, 0, 1024},    {450, 1024, 0},  {-90, -1024, 0},      {-30, -512, 887},
        {-330, 512, 887},  {-720, 0, 1024}, {INT_MAX, 818, -616}, {INT_MIN, -807, -630},
    };
    for (const Case& c : cases)
    {
        int32_t sine = 99;
        int32_t cosine = 99;
        pegLookupSinCos(c.degrees, sine, cosine);
        EXPECT_EQ(sine, c.sine) << c.degrees;
        EXPECT_EQ(cosine, c.cosine) << c.degrees;
    }
}

} // namespace
