// One edge of a hoop's outline as a half-plane in the hoop's centred frame, its normal and
// distance scaled by 1000: a point p is on the inner side when
// distance >= normalX * p.x + normalY * p.y.
#pragma once

#include <cstdint>

namespace HGD
{

struct CHoopEdge
{
    int distance = 0;
    int normalX = 0;
    int normalY = 0;

    bool hasInside(int x, int y) const
    {
        return static_cast<int64_t>(distance) >=
               static_cast<int64_t>(normalX) * x + static_cast<int64_t>(normalY) * y;
    }
};

} // namespace HGD
