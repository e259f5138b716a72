// A point of the pattern model in stitch coordinates: two single-precision floats.
#pragma once

namespace USP
{

// A plain value type whose operators work on x and y separately, so {1, 2} + {3, 4} gives {4, 6}.
// Equality is exact, without tolerance, and != is its negation, so the two cannot disagree. A
// default-constructed point is the origin.
class CFloatPoint
{
public:
    CFloatPoint() = default;
    CFloatPoint(float px, float py) : x(px), y(py) {}

    bool operator==(const CFloatPoint& other) const { return x == other.x && y == other.y; }
    bool operator!=(const CFloatPoint& other) const { return !(*this == other); }
    CFloatPoint operator+(const CFloatPoint& other) const { return {x + other.x, y + other.y}; }
    CFloatPoint operator-(const CFloatPoint& other) const { return {x - other.x, y - other.y}; }
    CFloatPoint& operator+=(const CFloatPoint& other)
    {
        x += other.x;
        y += other.y;
        return *this;
    }
    CFloatPoint& operator-=(const CFloatPoint& other)
    {
        x -= other.x;
        y -= other.y;
        return *this;
    }

    float x = 0.0F;
    float y = 0.0F;
};

} // namespace USP
