// Points and rectangles of the embedded GUI stand-in, in screen pixels. A rectangle holds its
// edges inclusively (left..right, top..bottom), so a 320-pixel-wide screen is 0..319; it is
// empty when right < left or bottom < top. Plain values, any thread.
#pragma once

#include <algorithm>
#include <cstdint>

struct PegPoint
{
    int16_t x = 0;
    int16_t y = 0;

    bool operator==(const PegPoint&) const = default;
};

struct PegRect
{
    int16_t left = 0;
    int16_t top = 0;
    int16_t right = -1;
    int16_t bottom = -1;

    PegRect() = default;
    PegRect(int l, int t, int r, int b)
        : left(static_cast<int16_t>(l)), top(static_cast<int16_t>(t)),
          right(static_cast<int16_t>(r)), bottom(static_cast<int16_t>(b))
    {
    }

    void set(int l, int t, int r, int b) { *this = PegRect(l, t, r, b); }
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
    bool isEmpty() const { return right < left || bottom < top; }
    bool contains(PegPoint p) const { return contains(p.x, p.y); }
    bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
    bool overlaps(const PegRect& o) const { return !(*this & o).isEmpty(); }
    // Moves the rectangle by (dx, dy).
    void shift(int dx, int dy) { *this = PegRect(left + dx, top + dy, right + dx, bottom + dy); }

    // Intersection; empty rectangles stay empty.
    PegRect operator&(const PegRect& o) const
    {
        return PegRect(std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
                       std::min(bottom, o.bottom));
    }
    PegRect& operator&=(const PegRect& o) { return *this = *this & o; }
    // The smallest rectangle holding both; an empty side does not count.
    PegRect operator|(const PegRect& o) const
    {
        if (isEmpty())
            return o;
        if (o.isEmpty())
            return *this;
        return PegRect(std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
                       std::max(bottom, o.bottom));
    }
    PegRect& operator|=(const PegRect& o) { return *this = *this | o; }
    bool operator==(const PegRect&) const = default;
};
