/*
 * Checks a rectangle of floats whose edges are kept in order, left up to right and bottom up to
 * top: how it is built, extended, tested for points, grown, moved and united.
 */
#include "pattern_model/USP/CFloatRect.h"

#include <gtest/gtest.h>

using USP::CFloatPoint;
using USP::CFloatRect;

namespace
{

void expectRect(const CFloatRect& rect, float left, float bottom, float right, float top)
{
    EXPECT_FLOAT_EQ(rect.left, left);
    EXPECT_FLOAT_EQ(rect.bottom, bottom);
    EXPECT_FLOAT_EQ(rect.right, right);
    EXPECT_FLOAT_EQ(rect.top, top);
}

TEST(FloatRectTest, ConstructionNormalises)
{
    // Corners given the wrong way round are sorted per axis, so callers may pass any two opposite
    // corners.
    expectRect(CFloatRect(CFloatPoint(3, 4), CFloatPoint(1, 2)), 1, 2, 3, 4);
    expectRect(CFloatRect(5, 6, -1, -2), -1, -2, 5, 6);
    expectRect(CFloatRect(), 0, 0, 0, 0);
}

TEST(FloatRectTest, ExtendingStartsFromTheRectangleAsItIs)
{
    // A default rectangle is the point (0, 0), not an empty one. Extending it by (5, -2) therefore
    // keeps the origin inside and gives 0, -2, 5, 0.
    CFloatRect rect;
    rect.extend(CFloatPoint(5, -2));
    expectRect(rect, 0, -2, 5, 0);
    rect.extend(CFloatRect(CFloatPoint(-1, -1), CFloatPoint(1, 7)));
    expectRect(rect, -1, -2, 5, 7);
}

TEST(FloatRectTest, ContainsItsEdges)
{
    CFloatRect rect(0, 0, 2, 3);
    for (CFloatPoint p : {CFloatPoint(0, 1), CFloatPoint(2, 1), CFloatPoint(1, 0),
                          CFloatPoint(1, 3), CFloatPoint(2, 3)})
    {
        EXPECT_TRUE(rect.contains(p)) << p.x << "," << p.y;
    }
    EXPECT_FALSE(rect.contains(CFloatPoint(2.001F, 1)));
    EXPECT_FALSE(rect.contains(CFloatPoint(1, -0.001F)));
}

TEST(FloatRectTest, InflateTranslateAndUnite)
{
    CFloatRect rect(0, 0, 2, 2);
    rect.inflate(1, 2);
    expectRect(rect, -1, -2, 3, 4);
    // The four values push out left, bottom, right and top in that order: left goes from -1 to -2
    // and top from 4 to 5.
    rect.inflate(1, 0, 0, 1);
    expectRect(rect, -2, -2, 3, 5);

    CFloatRect moved = CFloatRect(0, 0, 2, 2).translated(CFloatPoint(1, -1));
    expectRect(moved, 1, -1, 3, 1);
    expectRect(moved.translatedBack(CFloatPoint(1, -1)), 0, 0, 2, 2);

    expectRect(CFloatRect(0, 0, 1, 1).united(CFloatRect(3, -2, 4, 0.5F)), 0, -2, 4, 1);

    EXPECT_DOUBLE_EQ(CFloatRect(-1, 2, 3, 7).getWidth(), 4.0);
    EXPECT_DOUBLE_EQ(CFloatRect(-1, 2, 3, 7).getHeight(), 5.0);
    EXPECT_EQ(CFloatRect(-1, 2, 3, 7).getCenter(), CFloatPoint(1, 4.5F));
    EXPECT_EQ(CFloatRect(-1, 2, 3, 7).getLowerLeft(), CFloatPoint(-1, 2));
    EXPECT_EQ(CFloatRect(-1, 2, 3, 7).getUpperRight(), CFloatPoint(3, 7));
}

} // namespace
