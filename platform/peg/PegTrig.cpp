// A quarter-turn table serves the whole circle: sin(a) for a in 0..90 directly, the other
// quadrants by symmetry, and cos(a) = sin(a + 90).
#include "platform/peg/PegTrig.h"

#include <array>
#include <cmath>
#include <numbers>

namespace
{

const std::array<int32_t, 91>& quarterTable()
{
    static const std::array<int32_t, 91> table = [] {
        std::array<int32_t, 91> t{};
        for (int degree = 0; degree <= 90; ++degree)
            t[static_cast<std::size_t>(degree)] = static_cast<int32_t>(
                std::lround(1024.0 * std::sin(degree * std::numbers::pi / 180.0)));
        return t;
    }();
    return table;
}

int32_t sineOf(int degrees)
{
    const int a = ((degrees % 360) + 360) % 360;
    const auto& table = quarterTable();
    if (a <= 90)
        return table[static_cast<std::size_t>(a)];
    if (a <= 180)
        return table[static_cast<std::size_t>(180 - a)];
    if (a <= 270)
        return -table[static_cast<std::size_t>(a - 180)];
    return -table[static_cast<std::size_t>(360 - a)];
}

} // namespace

void pegLookupSinCos(int degrees, int32_t& sine, int32_t& cosine)
{
    // Reduced first, so that the quarter turn added for the cosine cannot overflow.
    const int reduced = degrees % 360;
    sine = sineOf(reduced);
    cosine = sineOf(reduced + 90);
}
