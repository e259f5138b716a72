// The stitch raster's mapping and lines against the plain forms they stand in for: the hoop view
// transform's apply (64-bit products and divisions) and Bresenham's line plotted point by point.
#include "platform/peg/PegImageConvert.h"
#include "ui_embroidery/UICEby/CHoopViewTransform.h"
#include "ui_embroidery/UICEby/CStitchLineQueue.h"
#include "ui_embroidery/UICEby/CStitchRaster.h"
#include "ui_framework/UIF/CUIFBitmapDrawer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <random>
#include <tuple>
#include <vector>

namespace ebyraster
{

using UICEby::CHoopViewMapping;
using UICEby::CHoopViewTransform;
using UICEby::CStitchLineQueue;
using UICEby::CStitchRaster;

CHoopViewTransform transform(int nx, int dx, int ny, int dy, int screenX, int screenY, int hoopX,
                             int hoopY)
{
    CHoopViewTransform t;
    t.setNumeratorX(nx);
    t.setDenominatorX(dx);
    t.setNumeratorY(ny);
    t.setDenominatorY(dy);
    t.setScreenCentreX(screenX);
    t.setScreenCentreY(screenY);
    t.setHoopCentreX(hoopX);
    t.setHoopCentreY(hoopY);
    return t;
}

// Fitted views of small and large hoops, zoomed ones, mirrored and negative scales, a divisor of
// 1 and of a power of two, and products past 32 bits (where the mapping divides as apply does;
// their screen centre is 0, so that apply's own sum cannot overflow).
TEST(EbyStitchRaster, MappingEqualsTheTransformsApply)
{
    std::vector<CHoopViewTransform> transforms;
    CHoopViewTransform fitted;
    fitted.fitRect(-1500, 1300, 1500, -1300, 0, 20, 319, 219, true);
    transforms.push_back(fitted);
    fitted.fitRect(0, 400, 600, 0, 20, 30, 219, 169, true);
    transforms.push_back(fitted);
    transforms.push_back(transform(1, 1, 1, 1, 20, 169, 0, 0));
    transforms.push_back(transform(1, 3, 1, 4, 20, 169, 0, 0));
    transforms.push_back(transform(7, 64, 7, 64, 100, 50, -30, 45));
    transforms.push_back(transform(-5, 3, 5, -3, 160, 120, 700, -800));
    transforms.push_back(transform(320, 601, 200, 401, 159, 119, 300, 200));
    transforms.push_back(transform(40000, 3, 123457, 7, 0, 0, 12, -34));
    transforms.push_back(transform(INT_MAX, 1000003, INT_MIN + 1, 999983, 0, 0, 0, 0));
    transforms.push_back(transform(3, INT_MIN, 3, INT_MAX, 0, 0, 0, 0));

    std::vector<int> values = {0, 1, -1, 2, -2, 3, 9, 10, -10, 32767, -32768, 65535, 1 << 20};
    std::mt19937 random(202);
    std::uniform_int_distribution<int> hoop(-40000, 40000);
    std::uniform_int_distribution<int> any(-(1 << 24), 1 << 24);
    for (int i = 0; i < 2000; ++i)
        values.push_back(i % 4 == 0 ? any(random) : hoop(random));

    for (size_t n = 0; n < transforms.size(); ++n)
    {
        SCOPED_TRACE(n);
        const CHoopViewMapping mapping(transforms[n]);
        int mismatches = 0;
        for (size_t i = 0; i < values.size(); ++i)
        {
            const int x = values[i], y = values[(i * 7 + 3) % values.size()];
            int ax = x, ay = y, mx = x, my = y;
            transforms[n].apply(ax, ay);
            mapping.apply(mx, my);
            if ((ax != mx || ay != my) && ++mismatches <= 5)
                ADD_FAILURE() << "(" << x << ", " << y << "): apply (" << ax << ", " << ay
                              << "), mapping (" << mx << ", " << my << ")";
        }
    }
}

// Every pixel of a line plotted point by point: x and y step by the error term, both ends drawn.
std::vector<uint16_t> plotted(int width, int height, int x, int y, int xEnd, int yEnd)
{
    std::vector<uint16_t> pixels(static_cast<size_t>(width) * height, 0xFFFF);
    const int ax = std::abs(xEnd - x), sx = x < xEnd ? 1 : -1;
    const int ay = -std::abs(yEnd - y), sy = y < yEnd ? 1 : -1;
    int error = ax + ay;
    for (;;)
    {
        pixels[static_cast<size_t>(y) * width + x] = 0;
        if (x == xEnd && y == yEnd)
            return pixels;
        const int e2 = 2 * error;
        if (e2 >= ay)
        {
            error += ay;
            x += sx;
        }
        if (e2 <= ax)
        {
            error += ax;
            y += sy;
        }
    }
}

struct SBitmap
{
    SBitmap(int width, int height)
    {
        owned.allocate(width, height, 16, 0);
        std::fill_n(owned.pixels16(), static_cast<size_t>(width) * height, 0xFFFF);
    }
    std::vector<uint16_t> pixels() const
    {
        const auto* p = reinterpret_cast<const uint16_t*>(owned.pixelStore.data());
        return std::vector<uint16_t>(p, p + owned.bitmap.width * owned.bitmap.height);
    }
    PegOwnedBitmap owned;
};

// Every direction and length up to 30 pixels from one point, and long lines across the bitmap.
TEST(EbyStitchRaster, LinesArePlottedPixelForPixel)
{
    constexpr int side = 64;
    int mismatches = 0;
    auto check = [&](int x0, int y0, int x1, int y1) {
        SBitmap bitmap(side, side);
        CStitchRaster raster(bitmap.owned.bitmap);
        raster.line(x0, y0, x1, y1, 0);
        if (bitmap.pixels() != plotted(side, side, x0, y0, x1, y1) && ++mismatches <= 5)
            ADD_FAILURE() << "line (" << x0 << ", " << y0 << ") to (" << x1 << ", " << y1 << ")";
    };
    for (int dx = -30; dx <= 30; ++dx)
        for (int dy = -30; dy <= 30; ++dy)
            check(31, 32, 31 + dx, 32 + dy);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(0, side - 1);
    for (int i = 0; i < 500; ++i)
        check(coordinate(random), coordinate(random), coordinate(random), coordinate(random));
}

// A shaded line, inside and at every edge, is its line and the copy, then the shadow and the
// highlight pixels on both, as single lines and pixels draw them: lines of every slope, and every
// short flat line.
TEST(EbyStitchRaster, ShadedLinesAreTheirLinesAndPixelsInOrder)
{
    constexpr int width = 24, height = 20;
    int mismatches = 0;
    auto check = [&](int x0, int y0, int x1, int y1) {
        SBitmap shaded(width, height), plain(width, height);
        CStitchRaster raster(shaded.owned.bitmap), reference(plain.owned.bitmap);
        raster.shadedLine(x0, y0, x1, y1, 1, 2, 3);
        const bool flat = std::abs(y1 - y0) < 3;
        const int dx = flat ? 0 : 1, dy = flat ? 1 : 0;
        const int sx = 2 * ((x1 > x0) - (x1 < x0)), sy = 2 * ((y1 > y0) - (y1 < y0));
        reference.line(x0, y0, x1, y1, 1);
        reference.line(x0 + dx, y0 + dy, x1 + dx, y1 + dy, 1);
        reference.pixel(x0, y0, 2);
        reference.pixel(x0 + dx, y0 + dy, 2);
        reference.pixel(x0 + sx, y0 + sy, 3);
        reference.pixel(x0 + sx + dx, y0 + sy + dy, 3);
        if (shaded.pixels() != plain.pixels() && ++mismatches <= 5)
            ADD_FAILURE() << "shaded line (" << x0 << ", " << y0 << ") to (" << x1 << ", " << y1
                          << ")";
    };
    for (int x0 = -1; x0 <= width; ++x0)
        for (int y0 = -1; y0 <= height; ++y0)
            for (int ex = -9; ex <= 9; ex += 3)
                for (int ey = -9; ey <= 9; ey += 2)
                    check(x0, y0, x0 + ex, y0 + ey);
    for (int x0 = -1; x0 <= width; ++x0)
        for (int y0 = -1; y0 <= height; ++y0)
            for (int ex = -9; ex <= 9; ++ex)
                for (int ey = -2; ey <= 2; ++ey)
                    check(x0, y0, x0 + ex, y0 + ey);
}

// Blocks of random stitch lines, some repeating an earlier block's colours over it or beside it,
// one whose shade is its own colour, each shaded as it is drawn: the shading that looks only
// around what changed since the last one of its colours gives the pixels of whole passes.
TEST(EbyStitchRaster, RepeatedShadingsEqualWholePasses)
{
    constexpr int width = 60, height = 50;
    constexpr uint16_t ground = 0xFFFF;
    struct SColours
    {
        uint16_t a, b, dark;
    };
    const SColours colours[] = {
        {0x1111, 0x2222, 0x3333}, {0x4444, 0x5555, 0x6666}, {0x7777, 0x8888, 0x7777}};
    std::mt19937 random(11);
    for (int trial = 0; trial < 40; ++trial)
    {
        SBitmap kept(width, height), whole(width, height);
        CStitchRaster raster(kept.owned.bitmap, ground);
        for (int block = 0; block < 6; ++block)
        {
            const SColours& c = colours[random() % 3];
            const int left = static_cast<int>(random() % 40), top = static_cast<int>(random() % 30);
            int l = width, t = height, r = -1, b = -1;
            for (int i = 0; i < 8; ++i)
            {
                const int x0 = left + static_cast<int>(random() % 20);
                const int y0 = top + static_cast<int>(random() % 20);
                const int x1 = left + static_cast<int>(random() % 20);
                const int y1 = top + static_cast<int>(random() % 20);
                const uint16_t colour = i == 5 ? c.b : c.a;
                raster.line(x0, y0, x1, y1, colour);
                CStitchRaster(whole.owned.bitmap).line(x0, y0, x1, y1, colour);
                l = std::min({l, x0, x1});
                t = std::min({t, y0, y1});
                r = std::max({r, x0, x1});
                b = std::max({b, y0, y1});
            }
            raster.wrote({c.a, c.b}, l, t, r, b);
            raster.shade(c.a, c.b, c.dark);
            // Drawers share their row tables: one made for each use.
            UIF::CUIFBitmapDrawer(&whole.owned.bitmap).shadeBackward(c.a, c.b, c.dark);
            UIF::CUIFBitmapDrawer(&whole.owned.bitmap).shadeForward(c.a, c.b, c.b);
            ASSERT_EQ(kept.pixels(), whole.pixels()) << "trial " << trial << ", block " << block;
        }
    }
}

// Ends far outside (a zoomed view) are cut to the bitmap; a line that misses it draws nothing.
TEST(EbyStitchRaster, LinesAreCutToTheBitmap)
{
    SBitmap bitmap(40, 30);
    CStitchRaster raster(bitmap.owned.bitmap);
    raster.line(INT_MIN / 2, 10, INT_MAX / 2, 10, 0x1234);
    raster.line(-100, -50, -5, 200, 0x4321);
    raster.line(50, 29, 45, 100000, 0x4321);
    const std::vector<uint16_t> pixels = bitmap.pixels();
    for (int x = 0; x < 40; ++x)
        EXPECT_EQ(pixels[static_cast<size_t>(10 * 40 + x)], 0x1234) << x;
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0x1234), 40);
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0x4321), 0);
}

// Shaded lines from a small set, so that most repeat, some with ends beyond the 16-bit range,
// over more than one queue's worth: the queue hands out, in order, each line that no later one
// in its fill equals (and every line beyond the range), and drawing those gives the picture of
// drawing every line. The queue is used again and again, as the drawing uses it for block after
// block; a larger set gives a fill of some thousands of different lines.
TEST(EbyStitchRaster, QueuedLinesLeaveOutOnlyLinesDrawnAgainLater)
{
    constexpr int width = 50, height = 40;
    using SLine = CStitchLineQueue::SLine;
    std::mt19937 random(5);
    std::uniform_int_distribution<int> coordinate(-3, 52);
    auto same = [](const SLine& a, const SLine& b) {
        return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
    };
    CStitchLineQueue queue;
    for (const auto& [distinct, count] :
         {std::pair{300, CStitchLineQueue::kCapacity + 1000}, std::pair{300, 700},
          std::pair{8000, 12000}, std::pair{300, 2000}})
    {
        std::vector<SLine> set;
        for (int i = 0; i < distinct; ++i)
            set.push_back(SLine{coordinate(random), coordinate(random), coordinate(random),
                                coordinate(random)});
        set.push_back(SLine{5, 5, 70000, 5});
        set.push_back(SLine{5, 5, 70000 + 65536, 5});
        set.push_back(SLine{-40000, 30, 20, 30});
        std::vector<SLine> lines;
        for (int i = 0; i < count; ++i)
            lines.push_back(set[random() % set.size()]);
        std::vector<SLine> expected, handedOut;
        for (size_t start = 0; start < lines.size(); start += CStitchLineQueue::kCapacity)
        {
            const size_t end = std::min(lines.size(), start + CStitchLineQueue::kCapacity);
            for (size_t i = start; i < end; ++i)
                if (std::abs(lines[i].x1) > 60000 || lines[i].x0 < -30000 ||
                    std::none_of(lines.begin() + static_cast<ptrdiff_t>(i) + 1,
                                 lines.begin() + static_cast<ptrdiff_t>(end),
                                 [&](const SLine& later) { return same(later, lines[i]); }))
                    expected.push_back(lines[i]);
        }
        SBitmap all(width, height), queued(width, height);
        CStitchRaster reference(all.owned.bitmap), raster(queued.owned.bitmap);
        auto draw = [&](const SLine& l) {
            handedOut.push_back(l);
            raster.shadedLine(l.x0, l.y0, l.x1, l.y1, 1, 2, 3);
        };
        CStitchLineQueue::SBounds bounds;
        for (const SLine& l : lines)
        {
            reference.shadedLine(l.x0, l.y0, l.x1, l.y1, 1, 2, 3);
            if (queue.add(l.x0, l.y0, l.x1, l.y1))
                queue.drawLast(draw, bounds);
        }
        queue.drawLast(draw, bounds);
        ASSERT_EQ(handedOut.size(), expected.size()) << count;
        // The bounds hold the ends of the lines handed out, far ones included, and no more.
        CStitchLineQueue::SBounds ends;
        for (const SLine& l : handedOut)
        {
            ends.take(l.x0, l.y0);
            ends.take(l.x1, l.y1);
        }
        EXPECT_EQ(std::tie(bounds.left, bounds.top, bounds.right, bounds.bottom),
                  std::tie(ends.left, ends.top, ends.right, ends.bottom))
            << count;
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), handedOut.begin(), same)) << count;
        EXPECT_EQ(queued.pixels(), all.pixels()) << count;
    }
}

// Batches that wander up and down a range wider than a table holds, and values far out in
// between: each value is what the transform's apply gives, whether looked up, added to the table
// on either side or mapped one by one.
TEST(EbyStitchRaster, AxisTablesMapAsTheMapping)
{
    CHoopViewTransform fitted;
    fitted.fitRect(-1500, 1300, 1500, -1300, 0, 20, 319, 219, true);
    const CHoopViewMapping mapping(fitted);
    UICEby::CHoopViewAxisTable<false> xs(mapping);
    UICEby::CHoopViewAxisTable<true> ys(mapping);
    std::mt19937 random(3);
    int mismatches = 0;
    for (int batch = 0; batch < 400; ++batch)
    {
        // A window that drifts down, then up past where it began, then far out.
        const int centre = batch < 150 ? -10 * batch : batch < 350 ? 30 * (batch - 200) : 90000;
        std::uniform_int_distribution<int> near(centre - 200, centre + 200);
        std::vector<int> values(1 + random() % 256);
        for (int& v : values)
            v = near(random);
        if (batch % 50 == 7)
            values.back() = batch % 100 == 7 ? -(1 << 24) : 1 << 24;
        std::vector<int> x = values, y = values;
        xs.map(x.data(), static_cast<int>(x.size()));
        ys.map(y.data(), static_cast<int>(y.size()));
        for (size_t i = 0; i < values.size(); ++i)
        {
            int ex = values[i], ey = values[i];
            fitted.apply(ex, ey);
            if ((x[i] != ex || y[i] != ey) && ++mismatches <= 5)
                ADD_FAILURE() << "batch " << batch << ", value " << values[i] << ": (" << x[i]
                              << ", " << y[i] << ") instead of (" << ex << ", " << ey << ")";
        }
    }
}

// A raster's tables serve every block drawn with one mapping; a block drawn with another gets
// tables of its own mapping, never the values of the one before.
TEST(EbyStitchRaster, AxisTablesAreSharedOnlyByEqualMappings)
{
    SBitmap bitmap(32, 32);
    CStitchRaster raster(bitmap.owned.bitmap);
    CHoopViewTransform whole, zoomed;
    whole.fitRect(-1500, 1300, 1500, -1300, 0, 20, 319, 219, true);
    zoomed.fitRect(-150, 130, 150, -130, 0, 20, 319, 219, true);
    const std::array<int, 5> inputs = {-1500, -7, 0, 64, 1500};
    CStitchRaster::SAxisTables& first = raster.axisTables(CHoopViewMapping(whole));
    std::array<int, 5> warm = inputs;
    first.x.map(warm.data(), 5);
    first.y.map(warm.data(), 5);
    EXPECT_EQ(&raster.axisTables(CHoopViewMapping(whole)), &first) << "the same mapping again";
    for (const CHoopViewTransform* transform : {&zoomed, &whole})
    {
        CStitchRaster::SAxisTables& tables = raster.axisTables(CHoopViewMapping(*transform));
        std::array<int, 5> xs = inputs, ys = inputs;
        tables.x.map(xs.data(), 5);
        tables.y.map(ys.data(), 5);
        for (size_t i = 0; i < inputs.size(); ++i)
        {
            int x = inputs[i], y = inputs[i];
            transform->apply(x, y);
            EXPECT_EQ(std::tie(xs[i], ys[i]), std::tie(x, y))
                << "value " << inputs[i] << (transform == &zoomed ? " zoomed" : " whole");
        }
    }
}

} // namespace ebyraster
