#include "sewing_control/SWC/CIntervalSet.h"

#include <gtest/gtest.h>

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

} // namespace
