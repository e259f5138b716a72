// The bitmap drawer and the RGB565 helpers. The drawer's tables are static (1000 rows of 1000
// pixels at most), shared by every drawer: one drawing routine at a time on the window thread.
#include "ui_framework/UIF/CUIFBitmapDrawer.h"

#include "platform/peg/L16Screen.h"
#include "platform/peg/PegBitmap.h"
#include "platform/peg/PegRect.h"
#include "platform/peg/PegRunLength.h"
#include "platform/peg/PegScreen.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <vector>

// Built for processors with 32-byte vector instructions and for the rest; the program picks one
// when it starts. Not in the sanitizer builds: the pick runs before their run-time is set up,
// which the thread sanitizer's does not survive.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) &&                             \
    !defined(__SANITIZE_THREAD__) && !defined(__SANITIZE_ADDRESS__)
#define T52_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define T52_VECTOR_CLONES
#endif

namespace UIF
{

namespace
{

uint16_t s_rowAbove[CUIFBitmapDrawer::MaxSide];
uint16_t s_rowHere[CUIFBitmapDrawer::MaxSide];
uint16_t* s_rowTable[CUIFBitmapDrawer::MaxSide];

bool in2(uint16_t v, uint16_t a, uint16_t b)
{
    return v == a || v == b;
}
bool in4(uint16_t v, uint16_t a, uint16_t b, uint16_t c, uint16_t d)
{
    return v == a || v == b || v == c || v == d;
}

// Sixteen or eight pixels at a time (the compilers' generic vectors); a comparison gives a lane
// mask. The passes are built twice, for processors with 32-byte vector instructions and for the
// rest, which do a sixteen-pixel vector as two halves; the vectors never cross a call, so the
// warning about how they would be passed does not apply (it comes at the end of the translation
// unit, so it stays off to there).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif
using V8 = uint16_t __attribute__((vector_size(16)));
using V16 = uint16_t __attribute__((vector_size(32)));

template <class V> [[gnu::always_inline]] inline V load(const uint16_t* p)
{
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class V> [[gnu::always_inline]] inline void store(uint16_t* p, const V& v)
{
    std::memcpy(p, &v, sizeof v);
}

template <class V> [[gnu::always_inline]] inline V all(uint16_t v)
{
    return V{} + v;
}

template <class V, class M>
[[gnu::always_inline]] inline V select(const M& mask, const V& yes, const V& no)
{
    // A cast between vectors of one size keeps the bits.
    const V lanes = (V)mask;
    return (lanes & yes) | (~lanes & no);
}

// The shading passes: centres of colour a; a neighbour of a or b keeps its value. The rules'
// vector forms hold their colours in every lane, made once per row (a row's stores could
// otherwise change the colours the loop reads, as far as the compiler knows).
struct SShadeRule
{
    template <class V> struct SLanes
    {
        auto centre(const V& v) const { return v == a; }
        auto takes(const V& v) const { return ~((v == a) | (v == b)); }
        V a;
        V b;
    };
    template <class V> SLanes<V> lanes() const { return SLanes<V>{all<V>(a), all<V>(b)}; }
    bool centre(uint16_t v) const { return v == a; }
    bool takes(uint16_t v) const { return !in2(v, a, b); }
    uint16_t a;
    uint16_t b;
};

// The outline passes: every drawn pixel is a centre; only a transparent neighbour changes.
struct SOutlineRule
{
    template <class V> struct SLanes
    {
        auto centre(const V& v) const { return v != transparent; }
        auto takes(const V& v) const { return v == transparent; }
        V transparent;
    };
    template <class V> SLanes<V> lanes() const
    {
        return SLanes<V>{all<V>(CUIFBitmapDrawer::Transparent)};
    }
    bool centre(uint16_t v) const { return v != CUIFBitmapDrawer::Transparent; }
    bool takes(uint16_t v) const { return v == CUIFBitmapDrawer::Transparent; }
};

// One row of a neighbour pass: each centre x of left..right colours its neighbour x + side in
// the row and x in the other row (above or below) when they take it. The pass visits a pixel as
// a centre before it writes it and the neighbour in the row after its centre, so every value a
// row's centres and row neighbours are read with is the row's value from before. The row is
// walked away from the side its centres write to (rightwards when they write to the left, else
// leftwards), sixteen or eight centres at a time: a centre's write then lands on a pixel that no
// centre still to come reads, so the pixels are the same as one at a time.
template <class TRule>
[[gnu::always_inline]] inline void passRow(const TRule& rule, uint16_t* row, uint16_t* other,
                                           int left, int right, int side, uint16_t colour)
{
    // The rule and its vector forms held by value, made once per row: a row's stores could
    // otherwise change the colours the loops read, as far as the compiler knows.
    const TRule scalar = rule;
    const auto rule16 = rule.template lanes<V16>();
    const auto rule8 = rule.template lanes<V8>();
    const V16 paint16 = all<V16>(colour);
    const V8 paint8 = all<V8>(colour);
    // Centres x..x + lanes - 1 (the lanes of vector and paint).
    auto lanes = [&](const auto& vector, const auto& paint, int x) __attribute__((always_inline))
    {
        using V = std::remove_cvref_t<decltype(paint)>;
        const auto centre = vector.centre(load<V>(row + x));
        const V beside = load<V>(row + x + side);
        const V across = load<V>(other + x);
        store(row + x + side, select(centre & vector.takes(beside), paint, beside));
        store(other + x, select(centre & vector.takes(across), paint, across));
    };
    auto one = [&](int x) __attribute__((always_inline))
    {
        if (scalar.centre(row[x]))
        {
            if (scalar.takes(row[x + side]))
                row[x + side] = colour;
            if (scalar.takes(other[x]))
                other[x] = colour;
        }
    };
    if (side < 0)
    {
        int x = left;
        for (; x + 15 <= right; x += 16)
            lanes(rule16, paint16, x);
        for (; x + 7 <= right; x += 8)
            lanes(rule8, paint8, x);
        for (; x <= right; ++x)
            one(x);
        return;
    }
    int x = right;
    for (; x - 15 >= left; x -= 16)
        lanes(rule16, paint16, x - 15);
    for (; x - 7 >= left; x -= 8)
        lanes(rule8, paint8, x - 7);
    for (; x >= left; --x)
        one(x);
}

// The smoothing filter on 5- and 6-bit channels: on them the mean of the 8-bit expansions, cut
// back, is the plain mean, floor(sum / 7); for every sum of seven channels (at most 441) that is
// ((sum + 1) * 73) >> 9, which stays within 16 bits.
template <class T> [[gnu::always_inline]] inline T meanOfSum(const T& sum)
{
    // Constants of the lane type: a vector takes a scalar only of its own element type.
    const uint16_t one = 1, factor = 73;
    return ((sum + one) * factor) >> 9;
}

template <class T>
[[gnu::always_inline]] inline T meanOfSeven(const T& centre, const T& left, const T& right,
                                            const T& up, const T& down)
{
    // Constants of the lane type: a vector takes a scalar only of its own element type.
    const uint16_t three = 3, greenBits = 0x07E0, blueBits = 0x001F;
    // Red shifted down (no bits above it), green summed in place (at most 441 << 5, within 16
    // bits, and a multiple of 32), blue masked.
    const T red = three * (centre >> 11) + (left >> 11) + (right >> 11) + (up >> 11) + (down >> 11);
    const T green = (three * (centre & greenBits) + (left & greenBits) + (right & greenBits) +
                     (up & greenBits) + (down & greenBits)) >>
                    5;
    const T blue = three * (centre & blueBits) + (left & blueBits) + (right & blueBits) +
                   (up & blueBits) + (down & blueBits);
    return (meanOfSum(red) << 11) | (meanOfSum(green) << 5) | meanOfSum(blue);
}

} // namespace

CUIFBitmapDrawer::CUIFBitmapDrawer(PegBitmap* bitmap) : m_rows(s_rowTable)
{
    TCSI_ASSERT(bitmap != nullptr);
    TCSI_ASSERT(bitmap->width <= MaxSide && bitmap->height <= MaxSide);
    TCSI_ASSERT(bitmap->bitsPerPixel == 16 && bitmap->pixels != nullptr);
    m_width = static_cast<int16_t>(bitmap->width);
    m_height = static_cast<int16_t>(bitmap->height);
    // The drawer edits the pixels the bitmap's owner keeps.
    auto* pixels = reinterpret_cast<uint16_t*>(const_cast<uint8_t*>(bitmap->pixels));
    for (int i = 0; i < m_height; ++i)
        m_rows[i] = pixels + static_cast<size_t>(i) * bitmap->width;
}

CUIFBitmapDrawer::~CUIFBitmapDrawer()
{
    if (m_screen)
        m_screen->releaseFrame();
}

CUIFBitmapDrawer::CUIFBitmapDrawer(L16Screen* screen, const PegRect& rect) : m_rows(s_rowTable)
{
    TCSI_ASSERT(screen != nullptr);
    m_screen = screen;
    m_screen->holdFrame();
    const PegRect area = rect & PegRect(0, 0, screen->width() - 1, screen->height() - 1);
    if (area.isEmpty())
        return;
    TCSI_ASSERT(area.width() <= MaxSide && area.height() <= MaxSide);
    m_width = static_cast<int16_t>(area.width());
    m_height = static_cast<int16_t>(area.height());
    for (int i = 0; i < m_height; ++i)
        m_rows[i] =
            screen->frame() + static_cast<size_t>(area.top + i) * screen->width() + area.left;
}

void CUIFBitmapDrawer::drawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t colour)
{
    if (x1 < 0 || x2 < 0 || y1 < 0 || y2 < 0 || x1 >= m_width || x2 >= m_width || y1 >= m_height ||
        y2 >= m_height)
        return;
    const int dx = x2 - x1;
    const int dy = y2 - y1;
    if (std::abs(dx) < std::abs(dy))
    {
        const int32_t step = dx * 65536 / dy;
        const int dir = dy > 0 ? 1 : -1;
        int32_t fx = x1 * 65536 + 32768;
        for (int y = y1;; y += dir)
        {
            at(fx >> 16, y) = colour;
            if (y == y2)
                break;
            fx += step * dir;
        }
    }
    else
    {
        const int32_t step = dx == 0 ? 0 : dy * 65536 / dx;
        const int dir = dx >= 0 ? 1 : -1;
        int32_t fy = y1 * 65536 + 32768;
        for (int x = x1;; x += dir)
        {
            at(x, fy >> 16) = colour;
            if (x == x2)
                break;
            fy += step * dir;
        }
    }
}

PegRect CUIFBitmapDrawer::whole() const
{
    return PegRect(0, 0, m_width - 1, m_height - 1);
}

void CUIFBitmapDrawer::smooth()
{
    smooth(whole());
}

T52_VECTOR_CLONES void CUIFBitmapDrawer::smooth(const PegRect& area)
{
    // Border pixels keep their value.
    const int x0 = std::max<int>(area.left, 1), x1 = std::min<int>(area.right, m_width - 2);
    const int y0 = std::max<int>(area.top, 1), y1 = std::min<int>(area.bottom, m_height - 2);
    if (x0 > x1 || y0 > y1)
        return;
    // The rows above and at the current one as they were (from x0 - 1 to x1 + 1); the row below
    // is not changed yet.
    const size_t from = static_cast<size_t>(x0 - 1);
    const size_t bytes = static_cast<size_t>(x1 - x0 + 3) * 2;
    uint16_t* above = s_rowAbove;
    uint16_t* here = s_rowHere;
    std::memcpy(above + from, m_rows[y0 - 1] + from, bytes);
    for (int y = y0; y <= y1; ++y)
    {
        std::memcpy(here + from, m_rows[y] + from, bytes);
        const uint16_t* below = m_rows[y + 1];
        uint16_t* out = m_rows[y];
        int x = x0;
        for (; x + 15 <= x1; x += 16)
            store(out + x,
                  meanOfSeven(load<V16>(here + x), load<V16>(here + x - 1), load<V16>(here + x + 1),
                              load<V16>(above + x), load<V16>(below + x)));
        for (; x + 7 <= x1; x += 8)
            store(out + x,
                  meanOfSeven(load<V8>(here + x), load<V8>(here + x - 1), load<V8>(here + x + 1),
                              load<V8>(above + x), load<V8>(below + x)));
        for (; x <= x1; ++x)
            out[x] = static_cast<uint16_t>(
                meanOfSeven<unsigned>(here[x], here[x - 1], here[x + 1], above[x], below[x]));
        std::swap(above, here);
    }
}

// The forward passes look at p's upper and left neighbours, scanning top-left to bottom-right;
// the backward passes at its right and lower ones, scanning from the bottom-right. Either way
// a pass writes only pixels it has already visited as centres.
void CUIFBitmapDrawer::shadeForward(uint16_t a, uint16_t b, uint16_t colour)
{
    shadeForward(a, b, colour, whole());
}

T52_VECTOR_CLONES void CUIFBitmapDrawer::shadeForward(uint16_t a, uint16_t b, uint16_t colour,
                                                      const PegRect& centres)
{
    // Centres whose upper and left neighbours lie in the bitmap.
    const PegRect r = centres & PegRect(1, 1, m_width - 1, m_height - 1);
    const int left = r.left, right = r.right, top = r.top, bottom = r.bottom;
    if (left > right)
        return;
    for (int y = top; y <= bottom; ++y)
        passRow(SShadeRule{a, b}, m_rows[y], m_rows[y - 1], left, right, -1, colour);
}

void CUIFBitmapDrawer::shadeBackward(uint16_t a, uint16_t b, uint16_t colour)
{
    shadeBackward(a, b, colour, whole());
}

T52_VECTOR_CLONES void CUIFBitmapDrawer::shadeBackward(uint16_t a, uint16_t b, uint16_t colour,
                                                       const PegRect& centres)
{
    // Centres whose lower and right neighbours lie in the bitmap.
    const PegRect r = centres & PegRect(0, 0, m_width - 2, m_height - 2);
    const int left = r.left, right = r.right, top = r.top, bottom = r.bottom;
    if (left > right)
        return;
    for (int y = bottom; y >= top; --y)
        passRow(SShadeRule{a, b}, m_rows[y], m_rows[y + 1], left, right, 1, colour);
}

void CUIFBitmapDrawer::outlineForward(uint16_t colour)
{
    for (int y = 1; y < m_height; ++y)
        for (int x = 1; x < m_width; ++x)
            if (at(x, y) != Transparent)
            {
                if (at(x, y - 1) == Transparent)
                    at(x, y - 1) = colour;
                if (at(x - 1, y) == Transparent)
                    at(x - 1, y) = colour;
            }
}

void CUIFBitmapDrawer::outline(uint16_t colour)
{
    outline(colour, whole());
}

T52_VECTOR_CLONES void CUIFBitmapDrawer::outline(uint16_t colour, const PegRect& centres)
{
    // Centres whose lower and right neighbours lie in the bitmap.
    const PegRect r = centres & PegRect(0, 0, m_width - 2, m_height - 2);
    const int left = r.left, right = r.right, top = r.top, bottom = r.bottom;
    if (left > right)
        return;
    for (int y = bottom; y >= top; --y)
        passRow(SOutlineRule{}, m_rows[y], m_rows[y + 1], left, right, 1, colour);
}

void CUIFBitmapDrawer::edgeForward(uint16_t a, uint16_t b, uint16_t c, uint16_t d, uint16_t colour)
{
    for (int y = 1; y < m_height; ++y)
        for (int x = 1; x < m_width; ++x)
            if (in2(at(x, y), a, b))
            {
                if (!in4(at(x, y - 1), a, b, c, d))
                    at(x, y - 1) = colour;
                if (!in4(at(x - 1, y), a, b, c, d))
                    at(x - 1, y) = colour;
            }
}

void CUIFBitmapDrawer::edgeBackward(uint16_t a, uint16_t b, uint16_t c, uint16_t d, uint16_t colour)
{
    for (int y = m_height - 2; y >= 0; --y)
        for (int x = m_width - 2; x >= 0; --x)
            if (in2(at(x, y), a, b))
            {
                if (!in4(at(x + 1, y), a, b, c, d))
                    at(x + 1, y) = colour;
                if (!in4(at(x, y + 1), a, b, c, d))
                    at(x, y + 1) = colour;
            }
}

void CUIFBitmapDrawer::markEdges(uint16_t a, uint16_t b, uint16_t c, uint16_t d, uint16_t colour1,
                                 uint16_t colour2)
{
    // Most of a picture holds no centre: eight pixels without one are passed over in one step.
    // Only a centre marks, so nothing in them would have changed before the scan left them.
    const V8 centreA = all<V8>(a);
    const V8 centreB = all<V8>(b);
    for (int y = m_height - 2; y >= 1; --y)
        for (int x = 1; x <= m_width - 2; ++x)
        {
            if (x + 7 <= m_width - 2)
            {
                const V8 v = load<V8>(&at(x, y));
                const V8 hits = (V8)((v == centreA) | (v == centreB));
                uint64_t halves[2];
                std::memcpy(halves, &hits, sizeof halves);
                if ((halves[0] | halves[1]) == 0)
                {
                    x += 7;
                    continue;
                }
            }
            if (in2(at(x, y), a, b))
            {
                if (!in4(at(x + 1, y), a, b, c, d))
                    at(x + 1, y) = colour2;
                if (!in4(at(x, y + 1), a, b, c, d))
                    at(x, y + 1) = colour2;
                if (!in4(at(x, y - 1), a, b, c, d))
                    at(x, y - 1) = colour1;
                if (!in4(at(x - 1, y), a, b, c, d))
                    at(x - 1, y) = colour1;
            }
        }
}

void splitRgb565(uint16_t value, uint8_t& r, uint8_t& g, uint8_t& b)
{
    r = static_cast<uint8_t>((value >> 11) << 3);
    g = static_cast<uint8_t>(((value >> 5) & 0x3F) << 2);
    b = static_cast<uint8_t>((value & 0x1F) << 3);
}

uint16_t makeRgb565(uint8_t r, uint8_t g, uint8_t b)
{
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

void drawBitmapIntoBitmap(PegBitmap* target, int x, int y, const PegBitmap* source)
{
    if (!target || !source || !target->pixels || !source->pixels || target->bitsPerPixel != 16)
        return;
    auto* out = reinterpret_cast<uint16_t*>(const_cast<uint8_t*>(target->pixels));
    const bool transparent = source->isTransparent();
    std::vector<uint8_t> decoded;
    const uint8_t* indices = source->pixels;
    if (source->isRunLength())
    {
        decoded = pegExpandIndices(*source);
        indices = decoded.data();
    }
    for (int sy = 0; sy < source->height; ++sy)
    {
        const int ty = y + sy;
        if (ty < 0 || ty >= target->height)
            continue;
        for (int sx = 0; sx < source->width; ++sx)
        {
            const int tx = x + sx;
            if (tx < 0 || tx >= target->width)
                continue;
            uint16_t c;
            if (source->bitsPerPixel == 16)
            {
                if (source->hasAlpha() && source->alpha(sx, sy) == 0)
                    continue;
                c = source->pixel16(sx, sy);
                if (transparent && c == source->transparentColor)
                    continue;
            }
            else
            {
                const uint8_t index = indices[static_cast<size_t>(sy) * source->width + sx];
                if (transparent && index == source->transparentColor)
                    continue;
                uint8_t rgb[3];
                if (source->palette && (source->flags & PegBitmap::OwnPalette))
                    std::memcpy(rgb, source->palette + 3 * index, 3);
                else
                    PegScreen::defaultPaletteEntry(index, rgb);
                c = makeRgb565(rgb[0], rgb[1], rgb[2]);
            }
            out[static_cast<size_t>(ty) * target->width + tx] = c;
        }
    }
}

} // namespace UIF
