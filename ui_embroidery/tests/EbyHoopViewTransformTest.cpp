// The hoop view transform: the fitted example, truncation toward zero on both sides of the
// centre, the round trip over a grid of points and transforms, reversed rectangles and the
// axes scaled apart.
#include "ui_embroidery/UICEby/CHoopViewTransform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

namespace
{

using UICEby::CHoopViewTransform;
using Point = std::pair<int, int>;

Point applied(const CHoopViewTransform& t, int x, int y)
{
    t.apply(x, y);
    return {x, y};
}

Point inverted(const CHoopViewTransform& t, int x, int y)
{
    t.applyInverse(x, y);
    return {x, y};
}

// The hoop of 100 x 130 mm into the screen rectangle (10, 10)-(209, 139), 200 x 130 pixels:
// 1301 / 130 >= 1001 / 200, so the height rules: numerators 130, denominators 1301, screen centre
// (109, 74), hoop centre (500, 650). The hoop's corner (0, 1300) lands at
// ((0 - 500) * 130 / 1301 + 109, (650 - 1300) * 130 / 1301 + 74) = (-49 + 109, -64 + 74), with
// -49.96 and -64.95 truncated toward zero; (1000, 0) at (49 + 109, 64 + 74).
TEST(EbyHoopViewTransform, FitsTheHoopByTheAxisThatFitsLessAndMapsCentreToCentre)
{
    CHoopViewTransform t;
    EXPECT_EQ(applied(t, 7, 9), Point(7, -9)); // the default: y flipped about 0
    t.fitRect(0, 1300, 1000, 0, 10, 10, 209, 139, true);
    EXPECT_EQ(t.getNumeratorX(), 130);
    EXPECT_EQ(t.getNumeratorY(), 130);
    EXPECT_EQ(t.getDenominatorX(), 1301);
    EXPECT_EQ(t.getDenominatorY(), 1301);
    EXPECT_EQ(Point(t.getScreenCentreX(), t.getScreenCentreY()), Point(109, 74));
    EXPECT_EQ(Point(t.getHoopCentreX(), t.getHoopCentreY()), Point(500, 650));
    EXPECT_EQ(applied(t, 500, 650), Point(109, 74));
    EXPECT_EQ(applied(t, 0, 1300), Point(60, 10));
    EXPECT_EQ(applied(t, 1000, 0), Point(158, 138));
    EXPECT_EQ(inverted(t, 109, 74), Point(500, 650));
    // 10 pixels right of the centre are 10 * 1301 / 130 = 100 hoop units.
    EXPECT_EQ(inverted(t, 119, 74), Point(600, 650));

    // A flat hoop: the width rules (1001 / 200 > 101 / 130).
    t.fitRect(0, 100, 1000, 0, 10, 10, 209, 139, true);
    EXPECT_EQ(Point(t.getNumeratorX(), t.getDenominatorX()), Point(200, 1001));
    EXPECT_EQ(Point(t.getNumeratorY(), t.getDenominatorY()), Point(200, 1001));
}

// Each axis on its own without keep aspect; a side whose ends are reversed counts 1.
TEST(EbyHoopViewTransform, ReversedRectanglesCountOneUnitAndAxesScaleApart)
{
    CHoopViewTransform t;
    t.fitRect(0, 1300, 1000, 0, 10, 10, 209, 139, false);
    EXPECT_EQ(Point(t.getNumeratorX(), t.getDenominatorX()), Point(200, 1001));
    EXPECT_EQ(Point(t.getNumeratorY(), t.getDenominatorY()), Point(130, 1301));

    t.fitRect(1000, 0, 0, 1300, 209, 139, 10, 10, false);
    EXPECT_EQ(Point(t.getNumeratorX(), t.getDenominatorX()), Point(1, 1));
    EXPECT_EQ(Point(t.getNumeratorY(), t.getDenominatorY()), Point(1, 1));
    EXPECT_EQ(Point(t.getScreenCentreX(), t.getScreenCentreY()), Point(109, 74));
    EXPECT_EQ(Point(t.getHoopCentreX(), t.getHoopCentreY()), Point(500, 650));

    CHoopViewTransform copy = t;
    EXPECT_EQ(copy, t);
    copy.setHoopCentreY(651);
    EXPECT_FALSE(copy == t);
}

// apply, then applyInverse, lands within ceil(denominator / numerator) units of the start on
// each axis: one unit where the view enlarges, one pixel's worth of hoop units where it reduces.
TEST(EbyHoopViewTransform, ARoundTripLandsWithinOnePixelsWorthOfTheStart)
{
    struct SFit
    {
        int hoopRight, hoopTop, screenRight, screenBottom;
        bool keepAspect;
    };
    const SFit fits[] = {
        {1000, 1300, 209, 139, true},  // reduces about 10 times
        {2600, 4000, 319, 239, false}, // reduces by different factors
        {40, 30, 309, 229, true},      // enlarges about 7 times
        {300, 220, 309, 229, false},   // about 1:1
    };
    for (const SFit& fit : fits)
    {
        CHoopViewTransform t;
        t.fitRect(0, fit.hoopTop, fit.hoopRight, 0, 10, 10, fit.screenRight, fit.screenBottom,
                  fit.keepAspect);
        const int toleranceX = (t.getDenominatorX() + t.getNumeratorX() - 1) / t.getNumeratorX();
        const int toleranceY = (t.getDenominatorY() + t.getNumeratorY() - 1) / t.getNumeratorY();
        for (int x = -fit.hoopRight; x <= 2 * fit.hoopRight; x += fit.hoopRight / 7 + 1)
            for (int y = -fit.hoopTop; y <= 2 * fit.hoopTop; y += fit.hoopTop / 9 + 1)
            {
                int rx = x, ry = y;
                t.apply(rx, ry);
                t.applyInverse(rx, ry);
                EXPECT_LE(std::abs(rx - x), toleranceX) << x << ", " << y;
                EXPECT_LE(std::abs(ry - y), toleranceY) << x << ", " << y;
            }
    }
}

} // namespace
