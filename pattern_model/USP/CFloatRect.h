// The axis-parallel rectangle of the pattern model in stitch coordinates. Top is the largest y,
// bottom the smallest: the y axis points up, in sewing direction. Operations that normalise
// leave left <= right and bottom <= top; extending by a point does not normalise first, so a
// rectangle grows from wherever it is, the zero rectangle included.
#pragma once

#include "pattern_model/USP/CFloatPoint.h"

namespace USP
{

class CFloatRect
{
public:
    CFloatRect() = default;
    CFloatRect(const CFloatPoint& p1, const CFloatPoint& p2);
    CFloatRect(float left, float bottom, float right, float top);
    CFloatRect(const CFloatRect& other);
    CFloatRect& operator=(const CFloatRect& other);

    void normalize();
    bool contains(const CFloatPoint& point) const;
    void extend(const CFloatPoint& point);
    void extend(const CFloatRect& other);
    void unite(const CFloatRect& other);
    CFloatRect united(const CFloatRect& other) const;
    void translate(const CFloatPoint& offset);
    CFloatRect translated(const CFloatPoint& offset) const;
    void translateBack(const CFloatPoint& offset);
    CFloatRect translatedBack(const CFloatPoint& offset) const;
    void inflate(double dx, double dy);
    void inflate(double left, double bottom, double right, double top);

    double getWidth() const { return right - left; }
    double getHeight() const { return top - bottom; }
    CFloatPoint getCenter() const { return {(right + left) / 2.0F, (top + bottom) / 2.0F}; }
    CFloatPoint getLowerLeft() const { return {left, bottom}; }
    CFloatPoint getUpperRight() const { return {right, top}; }

    bool operator==(const CFloatRect& other) const
    {
        return top == other.top && left == other.left && right == other.right &&
               bottom == other.bottom;
    }

    float top = 0.0F;
    float left = 0.0F;
    float right = 0.0F;
    float bottom = 0.0F;
};

} // namespace USP
