// Stitch lines written straight into a 16-bit off-screen bitmap (the hoop view's kept drawings
// and the thumbnails), and the bitmap drawer's shading and finishing passes over it.
//
// A drawing writes tens of thousands of short lines, so the line is a tight loop over the
// bitmap's pixels, and the mapping of a design point divides by multiplying with a reciprocal
// prepared once per transform, or is looked up in a table of an axis's mapped values. The drawer's
// passes look at every pixel of the bitmap while a colour block covers a band of it: the raster
// keeps, for each colour it wrote, a rectangle that holds every pixel of that colour, and runs a
// pass only over the rectangle of the colour the pass looks for. No pixel outside it has that
// colour, so the pass changes the same pixels as over the whole bitmap. Over a bitmap of unknown
// content every pass is whole.
//
// Window thread; a raster lives for one drawing.
#pragma once

#include "platform/peg/PegRect.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <optional>

struct PegBitmap;

namespace UICEby
{

class CHoopViewTransform;

// A transform's apply, exactly (products in 64 bits, quotients truncated toward zero), with the
// division by the scale's denominator done as a multiplication whenever the product fits in 32
// bits, which it does for every point of a hoop.
class CHoopViewMapping
{
public:
    explicit CHoopViewMapping(const CHoopViewTransform& transform);

    void apply(int& x, int& y) const
    {
        x = m_x.map<false>(x);
        y = m_y.map<true>(y);
    }
    // One axis of apply: x, or with kY the y axis.
    template <bool kY> int mapAxis(int value) const
    {
        return kY ? m_y.map<true>(value) : m_x.map<false>(value);
    }
    // Equal mappings map every value alike.
    bool operator==(const CHoopViewMapping&) const = default;

private:
    struct SAxis
    {
        SAxis(int hoopCentre, int numerator, int denominator, int screenCentre);
        bool operator==(const SAxis&) const = default;
        // kUpwards: hoop values grow where screen values fall (the y axis).
        template <bool kUpwards> int map(int value) const
        {
            // Offsets and sums wrap as the transform's own int arithmetic does.
            const auto offset = static_cast<int32_t>(
                kUpwards ? static_cast<uint32_t>(hoopCentre) - static_cast<uint32_t>(value)
                         : static_cast<uint32_t>(value) - static_cast<uint32_t>(hoopCentre));
            const int64_t product = static_cast<int64_t>(offset) * numerator;
            // Without branches on signs: stitches of a design fall on both sides of the centre.
            const uint64_t below = static_cast<uint64_t>(product >> 63);
            const uint64_t magnitude = (static_cast<uint64_t>(product) ^ below) - below;
            uint64_t quotient;
            if (magnitude > UINT32_MAX) [[unlikely]]
                quotient = magnitude / divisor;
            else
            {
                // Exact for every 32-bit dividend and divisor: reciprocal is ceil(2^64 / divisor).
                const auto high = static_cast<uint64_t>(
                    (static_cast<unsigned __int128>(reciprocal) * magnitude) >> 64);
                quotient = divisor == 1 ? magnitude : high;
            }
            const uint64_t flip = below ^ negative;
            const uint64_t scaled = (quotient ^ flip) - flip;
            return static_cast<int>(static_cast<uint32_t>(scaled) +
                                    static_cast<uint32_t>(screenCentre));
        }

        int hoopCentre;
        int numerator;
        uint64_t divisor;
        uint64_t reciprocal;
        // All ones for a negative denominator.
        uint64_t negative;
        int screenCentre;
    };

    SAxis m_x;
    SAxis m_y;
};

// One axis of the mapping as a table of the mapped values over a range of hoop values, for the
// walks over the blocks of a drawing. A block's stitches keep to a small range and come back to its
// values again and again, so a look-up stands in for the mapping's 64-bit arithmetic. The table
// takes in the range a batch asks for only while the entries it adds cost no more than mapping
// twice the values asked for so far (a short block far across the hoop maps its few values one by
// one).
template <bool kY> class CHoopViewAxisTable
{
public:
    explicit CHoopViewAxisTable(const CHoopViewMapping& mapping) : m_mapping(mapping) {}

    // The values the table holds now: values[v - first] is the mapped v for v - first below
    // count (none at first).
    struct SCover
    {
        const int* values;
        int32_t first;
        uint32_t count;
    };
    SCover held() const
    {
        return SCover{m_values.data(), static_cast<int32_t>(m_first),
                      static_cast<uint32_t>(m_count)};
    }
    // A batch of count values is about to be mapped.
    void batch(int count) { m_budget += 2 * int64_t{count}; }
    // Takes in low..high when that costs no more than the budget; false when it does not.
    bool cover(int low, int high)
    {
        if (int64_t{low} >= m_first && int64_t{high} < m_first + m_count)
            return true;
        return grow(low, high);
    }

    // values mapped in place.
    void map(int* values, int count)
    {
        m_budget += 2 * int64_t{count};
        for (int i = 0; i < count; ++i)
        {
            const auto at = static_cast<uint64_t>(int64_t{values[i]} - m_first);
            if (at >= static_cast<uint64_t>(m_count)) [[unlikely]]
                return mapOutside(values + i, count - i);
            values[i] = m_values[at];
        }
    }

private:
    static constexpr int64_t kSize = 4096;

    // The rest of a batch, from a value outside the table on.
    void mapOutside(int* values, int count)
    {
        int low = values[0], high = low;
        for (int i = 1; i < count; ++i)
        {
            low = std::min(low, values[i]);
            high = std::max(high, values[i]);
        }
        if (grow(low, high))
        {
            for (int i = 0; i < count; ++i)
                values[i] = m_values[static_cast<size_t>(int64_t{values[i]} - m_first)];
            return;
        }
        for (int i = 0; i < count; ++i)
            values[i] = m_mapping.mapAxis<kY>(values[i]);
    }
    bool grow(int low, int high)
    {
        int64_t first = low, last = high;
        if (m_count > 0)
        {
            first = std::min(first, m_first);
            last = std::max(last, m_first + m_count - 1);
        }
        const int64_t size = last - first + 1;
        if (size > kSize || size - m_count > m_budget)
            return false;
        m_budget -= size - m_count;
        const int64_t keptFirst = m_count > 0 ? m_first : last + 1;
        const int64_t keptEnd = m_count > 0 ? m_first + m_count : last + 1;
        if (m_count > 0)
            std::memmove(&m_values[static_cast<size_t>(m_first - first)], &m_values[0],
                         static_cast<size_t>(m_count) * sizeof(int));
        for (int64_t v = first; v < keptFirst; ++v)
            m_values[static_cast<size_t>(v - first)] = m_mapping.mapAxis<kY>(static_cast<int>(v));
        for (int64_t v = keptEnd; v <= last; ++v)
            m_values[static_cast<size_t>(v - first)] = m_mapping.mapAxis<kY>(static_cast<int>(v));
        m_first = first;
        m_count = size;
        return true;
    }

    const CHoopViewMapping& m_mapping;
    int64_t m_first = 0;
    int64_t m_count = 0;
    int64_t m_budget = 0;
    std::array<int, kSize> m_values;
};

class CStitchRaster
{
public:
    // Over a bitmap whose every pixel is ground.
    CStitchRaster(PegBitmap& bitmap, uint16_t ground);
    // Over a bitmap of unknown content: every pass looks at the whole bitmap.
    explicit CStitchRaster(PegBitmap& bitmap);
    CStitchRaster(const CStitchRaster&) = delete;
    CStitchRaster& operator=(const CStitchRaster&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool contains(int x, int y) const
    {
        return static_cast<unsigned>(x) < static_cast<unsigned>(m_width) &&
               static_cast<unsigned>(y) < static_cast<unsigned>(m_height);
    }

    // The caller filled the bitmap: every pixel is ground now.
    void filled(uint16_t ground);

    // The axis tables for the walks over the blocks drawn with a mapping: the blocks of a drawing
    // share one mapping and keep to the same ranges, so each value is mapped once for all of them
    // instead of once for each block. New tables for another mapping.
    struct SAxisTables
    {
        explicit SAxisTables(const CHoopViewMapping& with) : mapping(with), x(mapping), y(mapping)
        {
        }
        SAxisTables(const SAxisTables&) = delete;
        SAxisTables& operator=(const SAxisTables&) = delete;
        const CHoopViewMapping mapping;
        CHoopViewAxisTable<false> x;
        CHoopViewAxisTable<true> y;
    };
    SAxisTables& axisTables(const CHoopViewMapping& mapping)
    {
        if (!m_axisTables || !(m_axisTables->mapping == mapping))
            m_axisTables.emplace(mapping);
        return *m_axisTables;
    }

    // A line of one pixel from (x0, y0) to (x1, y1), both ends drawn, cut to the bitmap first.
    void line(int x0, int y0, int x1, int y1, uint16_t colour)
    {
        if (contains(x0, y0) && contains(x1, y1))
            run<false>(x0, y0, x1, y1, colour);
        else
            clippedLine(x0, y0, x1, y1, colour);
    }
    // The line and its copy moved by (dx, dy), both in one colour (so the order of their
    // pixels does not matter).
    void doubleLine(int x0, int y0, int x1, int y1, int dx, int dy, uint16_t colour)
    {
        if (contains(x0, y0) && contains(x1, y1) && contains(x0 + dx, y0 + dy) &&
            contains(x1 + dx, y1 + dy))
            return run<true>(x0, y0, x1, y1, colour, static_cast<ptrdiff_t>(dy) * m_width + dx);
        line(x0, y0, x1, y1, colour);
        line(x0 + dx, y0 + dy, x1 + dx, y1 + dy, colour);
    }
    // A shaded stitch line from (x0, y0) to (x1, y1): the line and its copy one pixel below (right
    // of a steep line) in the colour, then shadow pixels at its start and highlight pixels two
    // pixels into it, on both copies.
    // Inlined always: the walk over a block calls it for each of tens of thousands of stitches,
    // and a call costs as much as the short line itself.
    [[gnu::always_inline]] void shadedLine(int x0, int y0, int x1, int y1, uint16_t colour,
                                           uint16_t shadow, uint16_t highlight)
    {
        // Every pixel of it in the bitmap: the start with room for the highlight, the end with
        // room for the copy.
        const bool inside = x0 >= 2 && x0 <= m_width - 4 && y0 >= 2 && y0 <= m_height - 4 &&
                            x1 >= 0 && x1 <= m_width - 2 && y1 >= 0 && y1 <= m_height - 2;
        const int ay = std::abs(y1 - y0);
        // The most common at a small zoom: along x and at most one row high, the copy below.
        if (inside && ay <= 1 && x1 != x0) [[likely]]
        {
            lowDoubleRun(x0, y0, x1, y1, colour);
            uint16_t* start = m_pixels + static_cast<ptrdiff_t>(y0) * m_width + x0;
            const ptrdiff_t below = m_width;
            const ptrdiff_t into = 2 * (y1 - y0) * below + (x1 > x0 ? 2 : -2);
            start[0] = shadow;
            start[below] = shadow;
            start[into] = highlight;
            start[into + below] = highlight;
            return;
        }
        const bool flat = ay < 3;
        const int dx = flat ? 0 : 1, dy = flat ? 1 : 0;
        const int sx = 2 * ((x1 > x0) - (x1 < x0)), sy = 2 * ((y1 > y0) - (y1 < y0));
        if (inside)
        {
            const ptrdiff_t copy = static_cast<ptrdiff_t>(dy) * m_width + dx;
            run<true>(x0, y0, x1, y1, colour, copy);
            uint16_t* start = m_pixels + static_cast<ptrdiff_t>(y0) * m_width + x0;
            const ptrdiff_t into = static_cast<ptrdiff_t>(sy) * m_width + sx;
            start[0] = shadow;
            start[copy] = shadow;
            start[into] = highlight;
            start[into + copy] = highlight;
            return;
        }
        doubleLine(x0, y0, x1, y1, dx, dy, colour);
        pixel(x0, y0, shadow);
        pixel(x0 + dx, y0 + dy, shadow);
        pixel(x0 + sx, y0 + sy, highlight);
        pixel(x0 + sx + dx, y0 + sy + dy, highlight);
    }
    // One pixel; nothing outside the bitmap.
    void pixel(int x, int y, uint16_t colour)
    {
        if (!contains(x, y))
            return;
        m_pixels[static_cast<size_t>(y) * m_width + x] = colour;
    }
    // The caller's lines and pixels of these colours lie within left..right, top..bottom (any
    // values; what lies outside the bitmap does not count).
    void wrote(std::initializer_list<uint16_t> colours, int left, int top, int right, int bottom);

    // The bitmap drawer's passes (their pixels exactly), over the colours' rectangles.
    void shadeBackward(uint16_t a, uint16_t b, uint16_t colour);
    void shadeForward(uint16_t a, uint16_t b, uint16_t colour);
    // shadeBackward(a, b, dark), then shadeForward(a, b, b). Where nothing changed since the
    // last shading with the same colours, that shading left nothing for these passes to change,
    // so they then run only around what changed since.
    void shade(uint16_t a, uint16_t b, uint16_t dark);
    void outline(uint16_t colour);
    void smooth();

private:
    struct SArea
    {
        uint16_t colour;
        PegRect area;
    };
    // A shading done over a known bitmap, and what was written since.
    struct SShading
    {
        uint16_t a;
        uint16_t b;
        uint16_t dark;
        PegRect changed;
    };
    static constexpr size_t kColours = 64;
    static constexpr size_t kShadings = 16;

    // Bresenham's line with both ends inside the bitmap: the error term decides at each step
    // along the longer axis whether the shorter one steps too. With a copy, each pixel is also
    // written that far on.
    template <bool kCopy>
    [[gnu::always_inline]] void run(int x, int y, int xEnd, int yEnd, uint16_t colour,
                                    ptrdiff_t copy = 0)
    {
        const int ax = std::abs(xEnd - x), ay = std::abs(yEnd - y);
        if (ax >= ay)
            return runAlongX<kCopy>(x, y, xEnd, yEnd, colour, copy);
        const ptrdiff_t sx = x < xEnd ? 1 : -1;
        const ptrdiff_t sy = y < yEnd ? m_width : -m_width;
        const int major = ay, minor = ax;
        uint16_t* p = m_pixels + static_cast<ptrdiff_t>(y) * m_width + x;
        uint16_t* q = p + copy;
        *p = colour;
        if (kCopy)
            *q = colour;
        // 2 * error <= major, without doubling.
        const int half = major / 2;
        int error = major - minor;
        for (int i = 0; i < major; ++i)
        {
            const bool step = error <= half;
            error -= minor;
            ptrdiff_t move = sy;
            if (step)
            {
                error += major;
                move += sx;
            }
            p += move;
            *p = colour;
            if (kCopy)
            {
                q += move;
                *q = colour;
            }
        }
    }
    // The same line when it runs along x: the error term above puts pixel i (0 at the start)
    // floor((i * minor + major / 2) / major) rows on, so the pixels of each row it crosses are
    // one run, written at once, and the next run starts at the first i that reaches the next row.
    template <bool kCopy>
    [[gnu::always_inline]] void runAlongX(int x, int y, int xEnd, int yEnd, uint16_t colour,
                                          ptrdiff_t copy)
    {
        const int major = std::abs(xEnd - x), minor = std::abs(yEnd - y);
        const int half = major / 2;
        const ptrdiff_t rowStep = y < yEnd ? m_width : -m_width;
        uint16_t* row = m_pixels + static_cast<ptrdiff_t>(y) * m_width;
        int first = 0;
        for (int k = 0; k <= minor; ++k, row += rowStep)
        {
            // A line one row high, the most common after a flat one, needs no division.
            const int next = k == minor   ? major + 1
                             : minor == 1 ? major - half
                                          : ((k + 1) * major - half + minor - 1) / minor;
            uint16_t* start = row + (x <= xEnd ? x + first : x - (next - 1));
            fill(start, next - first, colour);
            if (kCopy)
                fill(start + copy, next - first, colour);
            first = next;
        }
    }
    // run<true> of a line along x at most one row high (x0 != x1) with its copy one row below.
    // Each row they cover holds one run of their pixels (the copy of a row's run beside the next
    // row's), written once: the line's pixels 0..split - 1 lie in row y0, the rest in row y1.
    [[gnu::always_inline]] void lowDoubleRun(int x0, int y0, int x1, int y1, uint16_t colour)
    {
        const int major = std::abs(x1 - x0), end = major + 1;
        const bool level = y1 == y0, up = y1 < y0;
        const int split = level ? end : major - major / 2;
        const ptrdiff_t below = m_width;
        uint16_t* const row = m_pixels + static_cast<ptrdiff_t>(y0) * m_width;
        const uint64_t four = colour * uint64_t{0x0001000100010001};
        // Pixels a..b - 1 of the line, in row r.
        auto span = [&](uint16_t * r, int a, int b) __attribute__((always_inline))
        {
            fillFour(r + (x0 < x1 ? x0 + a : x0 - (b - 1)), b - a, four);
        };
        // Level: both rows whole, the first twice.
        span(row + (up ? below : 0), 0, split);
        span(row + (up ? 0 : below), 0, end);
        span(row + (up ? -below : level ? 0 : 2 * below), level ? 0 : split, end);
    }
    // count (at least 1) pixels from p on.
    static void fill(uint16_t* p, int count, uint16_t colour)
    {
        fillFour(p, count, colour * uint64_t{0x0001000100010001});
    }
    // The same with the colour in each of four pixels.
    static void fillFour(uint16_t* p, int count, uint64_t four)
    {
        if (count < 4)
        {
            // Three stores cover one, two or three pixels.
            const auto colour = static_cast<uint16_t>(four);
            p[0] = colour;
            p[count / 2] = colour;
            p[count - 1] = colour;
            return;
        }
        // The last four end at the last pixel, over some written already.
        if (count <= 8)
        {
            std::memcpy(p, &four, sizeof four);
            std::memcpy(p + count - 4, &four, sizeof four);
            return;
        }
        // Up to sixteen as two runs of eight the same way (a line nine pixels long is two stores,
        // not three), longer runs eight at a time.
        uint64_t eight[2] = {four, four};
        if (count <= 16)
        {
            std::memcpy(p, eight, sizeof eight);
            std::memcpy(p + count - 8, eight, sizeof eight);
            return;
        }
        for (; count > 8; count -= 8, p += 8)
            std::memcpy(p, eight, sizeof eight);
        std::memcpy(p + count - 8, eight, sizeof eight);
    }
    void clippedLine(int x0, int y0, int x1, int y1, uint16_t colour);
    // A rectangle holding every pixel of the colour; the whole bitmap when not known.
    PegRect areaOf(uint16_t colour) const;
    // Every pixel not transparent (0xFFFF) lies within it.
    PegRect drawnArea() const;
    void mark(uint16_t colour, const PegRect& area);
    // Pixels within the area may have changed.
    void changed(const PegRect& area);
    PegRect grown(const PegRect& area) const;
    PegRect whole() const { return PegRect(0, 0, m_width - 1, m_height - 1); }

    PegBitmap& m_bitmap;
    uint16_t* m_pixels;
    int m_width;
    int m_height;
    bool m_known = false;
    uint16_t m_ground = 0;
    std::array<SArea, kColours> m_areas{};
    size_t m_areaCount = 0;
    std::array<SShading, kShadings> m_shadings{};
    size_t m_shadingCount = 0;
    std::optional<SAxisTables> m_axisTables;
};

} // namespace UICEby
