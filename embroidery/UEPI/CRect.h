// The integer rectangle of design geometry, in design units (0.1 mm) with inclusive edges: a
// rectangle around one point is one unit wide and high. All four fields 0 is the empty state,
// which design code takes as "still to be computed". A plain value; any thread.
#pragma once

#include <cstdint>

namespace UEPI
{

class CRect
{
public:
    CRect() = default;
    CRect(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), right(r), bottom(b), top(t) {}

    int width() const { return right - left + 1; }
    int height() const { return top - bottom + 1; }
    // Truncating toward zero: centerX of -3..0 is -1.
    int centerX() const { return (left + right) / 2; }
    int centerY() const { return (top + bottom) / 2; }
    bool isEmpty() const { return left == 0 && right == 0 && bottom == 0 && top == 0; }
    // Widens this rectangle in place to hold other (an empty other pulls the origin in) and
    // returns a copy of the result.
    CRect unite(const CRect& other);
    // Rectangles that only share an edge intersect.
    bool intersects(const CRect& other) const;
    void offset(int dx, int dy);

    bool operator==(const CRect&) const = default;

    int32_t left = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t top = 0;
};

} // namespace UEPI
