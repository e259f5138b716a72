#include "sewing_control/SWC/CIntervalSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <vector>

namespace
{

struct Case
{
    std::vector<double> borders;
    double x;
    bool inside;
};

TEST(IntervalSet, BordersCountAsInsideAndGapsAsOutside)
{
    const Case cases[] = {
        {{10, 20, 30, 40}, 10, true},
        {{10, 20, 30, 40}, 20, true},
        {{10, 20, 30, 40}, 15, true},
        {{10, 20, 30, 40}, 25, false},
        {{10, 20, 30, 40}, 35, true},
        {{10, 20, 30, 40}, 40, true},
        {{10, 20, 30, 40}, 45, false},
        {{10, 20, 30, 40}, 9.999, false},
        // Out of order: the walk stops at 20 for anything below it, and the closing 10 ends
        // the range for anything above.
        {{20, 10}, 20, true},
        {{20, 10}, 15, false},
        {{20, 10}, 25, false},
        {{20, 10}, 10, false},
        // An open end reaches as far as the values go.
        {{-2}, 1e9, true},
        {{-2}, -2.001, false},
        {{}, 0, false},
    };
    for (const Case& c : cases)
    {
        SWC::CIntervalSet set;
        set.build(c.borders);
        EXPECT_EQ(set.contains(c.x), c.inside) << c.x << " in " << c.borders.size() << " borders";
    }
}

TEST(IntervalSet, BuildReplacesTheBordersAndAlternatesTheirDeltas)
{
    SWC::CIntervalSet set;
    set.build({1, 2, 3});
    set.build({-2, 2});
    ASSERT_EQ(set.getBorders().size(), 2U);
    EXPECT_EQ(set.getBorders()[0].delta, 1);
    EXPECT_EQ(set.getBorders()[1].delta, -1);
    EXPECT_FALSE(set.contains(3));
    EXPECT_TRUE(set.contains(0));
}

// Margin 0.1: a value below or above all ranges lands the margin inside the end; one in a gap
// goes to the nearer neighbour (a tie to the lower one); a range narrower than the margin is
// hit in its middle when it is the first or the last; in a gap the margin applies even so.
TEST(IntervalSet, MoveIntoRangeTakesTheNearestEndWithTheMargin)
{
    struct MoveCase
    {
        std::vector<double> borders;
        double x;
        double moved;
    };
    const MoveCase cases[] = {
        {{-3, 3}, 2.0, 2.0},         {{-3, 3}, 3.0, 3.0},           {{-3, 3}, 4.0, 2.9},
        {{-3, 3}, -5.0, -2.9},       {{-3, -1, 1, 3}, 0.5, 1.1},    {{-3, -1, 1, 3}, -0.5, -1.1},
        {{-3, -1, 1, 3}, 0.0, -1.1}, {{-3, -1, 1, 3}, 5.0, 2.9},    {{1, 1.05}, 2.0, 1.025},
        {{1, 1.05}, 0.0, 1.025},     {{-3, -1, 1, 1.05}, 0.9, 1.1},
    };
    for (const MoveCase& c : cases)
    {
        SWC::CIntervalSet set;
        set.build(c.borders);
        double x = c.x;
        EXPECT_TRUE(set.moveIntoRange(x, 0.1));
        EXPECT_NEAR(x, c.moved, 1e-12) << c.x << " in " << c.borders.size() << " borders";
    }
}

TEST(IntervalSet, ARangeListMustBeAscendingPairsOfNumbers)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(SWC::CIntervalSet::isValidRangeList({}));
    EXPECT_TRUE(SWC::CIntervalSet::isValidRangeList({-3, 3}));
    EXPECT_TRUE(SWC::CIntervalSet::isValidRangeList({-3, -1, -1, 3}));
    EXPECT_FALSE(SWC::CIntervalSet::isValidRangeList({1, -1}));
    EXPECT_FALSE(SWC::CIntervalSet::isValidRangeList({-3, 3, 4}));
    EXPECT_FALSE(SWC::CIntervalSet::isValidRangeList({-3, -1, -2, 3}));
    EXPECT_FALSE(SWC::CIntervalSet::isValidRangeList({-3, nan}));
}

} // namespace
