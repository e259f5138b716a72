#include "platform/peg/tests/PegTestSupport.h"

#include "platform/peg/PegDefaultFonts.h"
#include "platform/peg/PegImageConvert.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>

namespace
{

// The screen rows as text: '.' for 0, '#' for `ink`, '?' otherwise.
std::vector<std::string> picture(L16Screen& s, const PegRect& r, uint16_t ink)
{
    std::vector<std::string> rows;
    for (int y = r.top; y <= r.bottom; ++y)
    {
        std::string line;
        for (int x = r.left; x <= r.right; ++x)
        {
            const uint16_t p = s.getPixel(x, y);
            line += p == 0 ? '.' : p == ink ? '#' : '?';
        }
        rows.push_back(line);
    }
    return rows;
}

// A screen that counts its copies to the host and what they covered.
class CountingScreen : public L16Screen
{
public:
    using L16Screen::L16Screen;
    std::vector<PegRect> copies;

protected:
    void memoryToScreen() override { copies.push_back(changedRect()); }
};

} // namespace

TEST(L16Screen, RectanglesLinesAndFramesPaintTheirPixels)
{
    PegKit kit(16, 8);
    PegThing thing(PegRect(0, 0, 15, 7));
    thing.drawRectangle(PegRect(1, 1, 6, 5), PegColor(0xF800, 0x07E0, PegColor::Fill), 2);
    thing.drawRectangle(PegRect(8, 1, 11, 3), PegColor(0xF800, 0x07E0, 0), 1); // frame only
    thing.drawLine(13, 0, 15, 6, PegColor(0xF800, 0), 1);
    thing.drawLine(8, 6, 11, 6, PegColor(0xF800, 0), 2); // wide horizontal: two rows, cut off
    EXPECT_EQ((std::vector<std::string>{
                  ".............#..",
                  ".######.####.#..",
                  ".######.#..#..#.",
                  ".##??##.####..#.",
                  ".######.......#.",
                  ".######........#",
                  "........####...#",
                  "........####....",
              }),
              picture(kit.screen, PegRect(0, 0, 15, 7), 0xF800));
    EXPECT_EQ(0x07E0, kit.screen.getPixel(3, 3));
}

TEST(L16Screen, DrawingIsClippedToTheThingAndTheRedrawArea)
{
    PegKit kit(16, 8);
    PegThing thing(PegRect(2, 2, 9, 5));
    const PegColor red(0xF800, 0xF800);
    thing.drawRectangle(PegRect(0, 0, 15, 7), red, 0); // the thing's clip
    thing.invalidate(PegRect(8, 5, 15, 7));            // within the thing: (8,5)-(9,5)
    thing.beginDraw();
    thing.drawRectangle(PegRect(0, 0, 15, 7), PegColor(0x001F, 0x001F), 0);
    thing.invalidate(PegRect(2, 2, 3, 3)); // too late for this session: dropped at its end
    thing.drawRectangle(PegRect(2, 2, 3, 3), PegColor(0x001F, 0x001F), 0);
    thing.endDraw();
    EXPECT_TRUE(kit.screen.invalidRect().isEmpty());
    EXPECT_EQ((std::vector<std::string>{
                  "................",
                  "................",
                  "..########......",
                  "..########......",
                  "..########......",
                  "..######??......",
                  "................",
                  "................",
              }),
              picture(kit.screen, PegRect(0, 0, 15, 7), 0xF800));
}

TEST(L16Screen, CopiesTheChangedRectangleOnceWhenTheOutermostDrawingEnds)
{
    PegKit kit(32, 16);
    CountingScreen screen(PegRect(0, 0, 31, 15));
    PegThing::setScreen(&screen);
    PegThing a(PegRect(0, 0, 31, 15));
    a.beginDraw();
    a.drawRectangle(PegRect(2, 3, 4, 5), PegColor(1, 1), 0);
    a.beginDraw();
    a.drawLine(10, 1, 10, 8, PegColor(1, 0), 1);
    a.endDraw();
    EXPECT_TRUE(screen.copies.empty());
    a.endDraw();
    ASSERT_EQ(1u, screen.copies.size());
    EXPECT_EQ(PegRect(2, 1, 10, 8), screen.copies[0]);
    a.beginDraw();
    a.endDraw(); // nothing changed: no copy
    EXPECT_EQ(1u, screen.copies.size());
    PegThing::setScreen(&kit.screen);
}

TEST(L16Screen, SlantedLinesKeepTheirPointsInsideTheClipAndMarkWhereTheyDrew)
{
    PegKit kit(16, 8);
    CountingScreen screen(PegRect(0, 0, 15, 7));
    PegThing::setScreen(&screen);
    PegThing thing(PegRect(2, 2, 8, 5));
    thing.beginDraw();
    thing.drawLine(0, 0, 7, 7, PegColor(0xF800, 0), 1); // 45 degrees, both ends cut off
    thing.drawLine(9, 1, 3, 4, PegColor(0xF800, 0), 1); // shallow, its first point cut off
    thing.endDraw();
    EXPECT_EQ((std::vector<std::string>{
                  "................",
                  "................",
                  "..#....##.......",
                  "...#.##.........",
                  "...##...........",
                  ".....#..........",
                  "................",
                  "................",
              }),
              picture(screen, PegRect(0, 0, 15, 7), 0xF800));
    ASSERT_EQ(1u, screen.copies.size());
    EXPECT_EQ(PegRect(2, 2, 8, 5), screen.copies[0]);
    PegThing::setScreen(&kit.screen);
}

TEST(L16Screen, LinesInOneCallPaintWhatEachLineDrawsAndMarkWhereTheyDrew)
{
    // Straight, slanted both ways, shallow and steep, reversed, a point; some cut by the clip.
    const PegLine lines[] = {{0, 1, 15, 1},  {6, 0, 6, 11},    {3, 9, 3, 2},
                             {0, 0, 11, 11}, {14, 2, 1, 7},    {13, 11, 9, 0},
                             {2, 10, 15, 8}, {10, 10, 10, 10}, {15, 11, 12, 8}};
    const PegRect clip(1, 1, 13, 10);
    const auto draw = [&](bool together) {
        CountingScreen screen(PegRect(0, 0, 15, 11));
        PegThing::setScreen(&screen);
        PegThing thing(clip);
        thing.beginDraw();
        if (together)
            thing.drawLines(lines, static_cast<int>(std::size(lines)), PegColor(0xF800, 0));
        else
            for (const PegLine& l : lines)
                thing.drawLine(l.x0, l.y0, l.x1, l.y1, PegColor(0xF800, 0), 1);
        thing.endDraw();
        PegThing::setScreen(nullptr);
        return std::make_pair(picture(screen, screen.rect(), 0xF800), screen.copies);
    };
    PegKit kit(16, 12);
    const auto each = draw(false);
    const auto together = draw(true);
    PegThing::setScreen(&kit.screen);
    EXPECT_EQ(each.first, together.first);
    ASSERT_EQ(1u, together.second.size());
    EXPECT_EQ(clip, together.second[0]);
    EXPECT_EQ(each.second, together.second);
}

TEST(L16Screen, BitmapsSkipTheirTransparentColourAndUseTheirPalette)
{
    PegKit kit(8, 4);
    PegThing thing(PegRect(0, 0, 7, 3));
    const uint16_t px16[] = {0xF800, 0xFFFF, 0xF800, 0xFFFF, 0xF800, 0xFFFF};
    PegBitmap bm16;
    bm16.flags = PegBitmap::Transparent;
    bm16.width = 3;
    bm16.height = 2;
    bm16.transparentColor = 0xFFFF;
    bm16.pixels = reinterpret_cast<const uint8_t*>(px16);
    thing.drawBitmap({6, 2}, bm16); // cut off at the right edge

    const uint8_t px8[] = {0, 1, 1, 0};
    const uint8_t palette[6] = {0, 0, 0, 255, 0, 0};
    PegBitmap bm8;
    bm8.flags = PegBitmap::OwnPalette;
    bm8.bitsPerPixel = 8;
    bm8.width = 2;
    bm8.height = 2;
    bm8.pixels = px8;
    bm8.palette = palette;
    thing.drawBitmap({0, 0}, bm8);
    EXPECT_EQ((std::vector<std::string>{
                  ".#......",
                  "#.......",
                  "......#.",
                  ".......#",
              }),
              picture(kit.screen, PegRect(0, 0, 7, 3), 0xF800));
}

// A 16-bit bitmap of 4 x 2 under three flag sets, drawn at (1, 1) over a frame of colour 1
// ('1') by a thing whose clip ends at column 3: opaque rows are copied whole, an alpha plane
// skips its zero-alpha pixels, and the transparent colour ('A', 0x07E0) is skipped on top of
// that. '#' is 0xF800.
TEST(L16Screen, SixteenBitBitmapsCopyWholeRowsOrSkipByAlphaAndTransparentColour)
{
    // Pixels, then the alpha plane (used only with the flag).
    const uint8_t bytes[] = {0x00, 0xF8, 0xE0, 0x07, 0x00, 0xF8, 0xE0, 0x07, // row 0
                             0xE0, 0x07, 0x00, 0xF8, 0xE0, 0x07, 0x00, 0xF8, // row 1
                             255,  0,    7,    255,  0,    255,  255,  255}; // alpha
    struct Case
    {
        uint8_t flags;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {0, {"11111", "1#A#1", "1A#A1", "11111"}},
        {PegBitmap::Alpha, {"11111", "1#1#1", "11#A1", "11111"}},
        {PegBitmap::Alpha | PegBitmap::Transparent, {"11111", "1#1#1", "11#11", "11111"}},
    };
    for (const Case& c : cases)
    {
        PegKit kit(5, 4);
        PegThing whole(PegRect(0, 0, 4, 3));
        whole.drawRectangle(PegRect(0, 0, 4, 3), PegColor(1, 1, PegColor::Fill), 0);
        PegThing thing(PegRect(0, 0, 3, 3));
        PegBitmap bm;
        bm.flags = c.flags;
        bm.width = 4;
        bm.height = 2;
        bm.transparentColor = 0x07E0;
        bm.pixels = bytes;
        thing.drawBitmap({1, 1}, bm);
        std::vector<std::string> rows;
        for (int y = 0; y < 4; ++y)
        {
            std::string line;
            for (int x = 0; x < 5; ++x)
            {
                const uint16_t p = kit.screen.getPixel(x, y);
                line += p == 1 ? '1' : p == 0xF800 ? '#' : p == 0x07E0 ? 'A' : '?';
            }
            rows.push_back(line);
        }
        EXPECT_EQ(c.rows, rows) << "flags " << int(c.flags);
    }
}

// Keyed rows of several widths, so that whole blocks of eight pixels and the pixels after the
// last block are both met, each drawn at column 1 over a frame of colour 1: a pixel of the key
// (every third, and a run of ten in the middle) keeps the frame, any other is copied. A key above
// 16 bits matches no pixel.
TEST(L16Screen, KeyedBitmapRowsOfAnyWidthSkipExactlyTheirKeyPixels)
{
    constexpr uint16_t kKey = 0x07E0;
    struct Case
    {
        int width;
        uint32_t key;
    };
    const Case cases[] = {{1, kKey},  {7, kKey},  {8, kKey},  {9, kKey},     {16, kKey},
                          {17, kKey}, {31, kKey}, {45, kKey}, {45, 0x107E0u}};
    for (const Case& c : cases)
    {
        std::vector<uint16_t> pixels(static_cast<size_t>(c.width) * 2);
        std::vector<uint16_t> expected(pixels.size());
        for (size_t i = 0; i < pixels.size(); ++i)
        {
            const size_t column = i % static_cast<size_t>(c.width);
            const bool keyed = column % 3 == 0 || (column >= 12 && column < 22);
            pixels[i] = keyed ? kKey : static_cast<uint16_t>(0x100 + i);
            expected[i] = keyed && c.key == kKey ? 1 : pixels[i];
        }
        PegKit kit(c.width + 2, 4);
        PegThing thing(PegRect(0, 0, c.width + 1, 3));
        thing.drawRectangle(PegRect(0, 0, c.width + 1, 3), PegColor(1, 1, PegColor::Fill), 0);
        PegBitmap bm;
        bm.flags = PegBitmap::Transparent;
        bm.width = static_cast<uint16_t>(c.width);
        bm.height = 2;
        bm.transparentColor = c.key;
        bm.pixels = reinterpret_cast<const uint8_t*>(pixels.data());
        thing.drawBitmap({1, 1}, bm);
        std::vector<uint16_t> drawn;
        for (int y = 1; y <= 2; ++y)
        {
            EXPECT_EQ(1, kit.screen.getPixel(0, y)) << "width " << c.width;
            for (int x = 1; x <= c.width; ++x)
                drawn.push_back(kit.screen.getPixel(x, y));
            EXPECT_EQ(1, kit.screen.getPixel(c.width + 1, y)) << "width " << c.width;
        }
        EXPECT_EQ(expected, drawn) << "width " << c.width << " key " << c.key;
    }
}

// Off-screen: a thing at (4, 2) draws into a 6 x 3 bitmap; its corner is the bitmap's first
// pixel, drawing is clipped to the bitmap, and the frame and its changed area stay untouched.
TEST(L16Screen, DrawingIntoABitmapLeavesTheFrameAlone)
{
    PegKit kit(16, 8);
    PegThing thing(PegRect(4, 2, 9, 4));
    std::unique_ptr<PegOwnedBitmap> bitmap = kit.screen.createBitmap(6, 3);
    ASSERT_NE(nullptr, bitmap);
    EXPECT_EQ(16, bitmap->bitmap.bitsPerPixel);
    EXPECT_EQ(nullptr, kit.screen.createBitmap(0, 3));
    EXPECT_EQ(nullptr, kit.screen.createBitmap(6, PegImageConvert::MaxSide + 1));

    ASSERT_TRUE(kit.screen.beginDraw(&thing, bitmap.get()));
    EXPECT_FALSE(kit.screen.beginDraw(&thing, bitmap.get())) << "one at a time";
    thing.drawLine(0, 3, 15, 3, PegColor(0xF800, 0), 1); // row 1 of the bitmap, cut to 6
    thing.drawRectangle(PegRect(8, 2, 20, 10), PegColor(0x001F, 0x001F, PegColor::Fill), 1);
    kit.screen.endDraw(&thing, bitmap.get());
    EXPECT_FALSE(kit.screen.isDrawingToBitmap());

    std::string rows;
    for (int y = 0; y < 3; ++y, rows += '|')
        for (int x = 0; x < 6; ++x)
        {
            const uint16_t p = bitmap->pixels16()[y * 6 + x];
            rows += p == 0 ? '.' : p == 0xF800 ? 'r' : p == 0x001F ? 'b' : '?';
        }
    EXPECT_EQ("....bb|rrrrbb|....bb|", rows);
    EXPECT_EQ(std::vector<std::string>(8, "................"),
              picture(kit.screen, PegRect(0, 0, 15, 7), 0xF800));
    EXPECT_TRUE(kit.screen.changedRect().isEmpty());

    // Afterwards drawing reaches the frame again.
    thing.drawLine(4, 2, 5, 2, PegColor(0xF800, 0), 1);
    EXPECT_EQ("....##..........", picture(kit.screen, PegRect(0, 2, 15, 2), 0xF800)[0]);
}

// Bit n % 32 of the pattern decides point n: 0x11111111 sets every fourth from the start, a
// width of 2 doubles the points across the line.
TEST(L16Screen, PatternLinesDrawThePointsTheirBitsSet)
{
    PegKit kit(16, 4);
    PegThing thing(PegRect(0, 0, 15, 3));
    thing.beginDraw();
    kit.screen.patternLine(&thing, 0, 0, 15, 0, PegColor(0xF800, 0), 1, 0x11111111u);
    kit.screen.patternLine(&thing, 15, 2, 0, 2, PegColor(0xF800, 0), 2, 0x3u);
    thing.endDraw();
    EXPECT_EQ((std::vector<std::string>{"#...#...#...#...", "................", "..............##",
                                        "..............##"}),
              picture(kit.screen, PegRect(0, 0, 15, 3), 0xF800));
}

// A U-shaped polygon filled green and framed red: the rows inside the arms and the bowl are
// green between the edges (a row counts from an edge's upper end up to its lower end, so the
// arms' inner edges stop at row 4), the frame covers every edge. A filled triangle without a
// frame keeps its edges in the fill colour, so its last row (the corner at 0, 6) is there too.
// A polygon of one point draws nothing.
TEST(L16Screen, PolygonsFillTheirInsideAndFrameTheirEdges)
{
    {
        PegKit kit(12, 9);
        PegThing thing(PegRect(0, 0, 11, 8));
        thing.beginDraw();
        const PegPoint u[] = {{1, 1}, {4, 1}, {4, 4}, {7, 4}, {7, 1}, {10, 1}, {10, 7}, {1, 7}};
        kit.screen.polygon(&thing, u, 8, PegColor(0xF800, 0x07E0, PegColor::Fill), 1);
        thing.endDraw();
        EXPECT_EQ((std::vector<std::string>{
                      "............",
                      ".####..####.",
                      ".#??#..#??#.",
                      ".#??#..#??#.",
                      ".#??####??#.",
                      ".#????????#.",
                      ".#????????#.",
                      ".##########.",
                      "............",
                  }),
                  picture(kit.screen, PegRect(0, 0, 11, 8), 0xF800));
        EXPECT_EQ(0x07E0, kit.screen.getPixel(2, 2));
    }
    PegKit kit(8, 8);
    PegThing thing(PegRect(0, 0, 7, 7));
    thing.beginDraw();
    const PegPoint triangle[] = {{0, 0}, {6, 0}, {0, 6}};
    kit.screen.polygon(&thing, triangle, 3, PegColor(0x001F, 0xF800, PegColor::Fill), 0);
    kit.screen.polygon(&thing, triangle, 1, PegColor(0xF800, 0xF800), 3);
    thing.endDraw();
    EXPECT_EQ((std::vector<std::string>{"#######.", "######..", "#####...", "####....", "###.....",
                                        "##......", "#.......", "........"}),
              picture(kit.screen, PegRect(0, 0, 7, 7), 0xF800));
}

// The circle about (5, 5) with radius 3 is the ellipse in (2, 2)-(8, 8): half axes 3.5, the
// outline one pixel wide where the ellipse of half axes 2.5 leaves room inside.
TEST(L16Screen, CirclesAreTheEllipseInTheirSquare)
{
    PegKit kit(11, 11);
    PegThing thing(PegRect(0, 0, 10, 10));
    thing.beginDraw();
    kit.screen.circle(&thing, PegPoint{5, 5}, 3, PegColor(0xF800, 0, 0), 1);
    thing.endDraw();
    EXPECT_EQ((std::vector<std::string>{
                  "...........",
                  "...........",
                  "....###....",
                  "...#...#...",
                  "..#.....#..",
                  "..#.....#..",
                  "..#.....#..",
                  "...#...#...",
                  "....###....",
                  "...........",
                  "...........",
              }),
              picture(kit.screen, PegRect(0, 0, 10, 10), 0xF800));
}

// A fill that repeats the last one is skipped only while nothing else wrote in between: each
// case paints the area blue, writes into it in another way, paints it blue again, and every
// pixel must be blue (the copy to the host covering it).
TEST(L16Screen, AFillRepeatedOverTheSameAreaCoversWhatWasWrittenInBetween)
{
    const PegColor blue(0x001F, 0x001F, PegColor::Fill);
    const PegRect area(2, 1, 13, 6);
    struct Case
    {
        const char* what;
        void (*write)(PegKit& kit, PegThing& thing);
        bool holdsFrame = false;
    };
    static uint16_t* held = nullptr;
    const Case cases[] = {
        {"horizontal line",
         [](PegKit&, PegThing& t) { t.drawLine(3, 2, 9, 2, PegColor(0xF800, 0), 1); }},
        {"vertical line",
         [](PegKit&, PegThing& t) { t.drawLine(5, 1, 5, 6, PegColor(0xF800, 0), 1); }},
        {"slanted line",
         [](PegKit&, PegThing& t) { t.drawLine(2, 1, 13, 6, PegColor(0xF800, 0), 1); }},
        {"smaller fill of another colour",
         [](PegKit&, PegThing& t) {
             t.drawRectangle(PegRect(4, 3, 6, 4), PegColor(0xF800, 0xF800, PegColor::Fill), 0);
         }},
        {"text",
         [](PegKit&, PegThing& t) {
             t.drawText({3, 1}, "AB", PegColor(0xF800, 0), *pegDefaultFont(0));
         }},
        {"bitmap",
         [](PegKit&, PegThing& t) {
             static const uint16_t pixels[4] = {0xF800, 0xF800, 0xF800, 0xF800};
             PegBitmap bm{};
             bm.width = 2;
             bm.height = 2;
             bm.bitsPerPixel = 16;
             bm.pixels = reinterpret_cast<const uint8_t*>(pixels);
             t.drawBitmap({7, 3}, bm, false);
         }},
        {"the frame's pixels", [](PegKit& k, PegThing&) { k.screen.frame()[3 * 16 + 8] = 0xF800; }},
        {"a pointer kept while the frame is held",
         [](PegKit& k, PegThing&) {
             held[3 * 16 + 8] = 0xF800;
             k.screen.releaseFrame();
         },
         true},
    };
    for (const Case& c : cases)
    {
        PegKit kit(16, 8);
        PegThing thing(PegRect(0, 0, 15, 7));
        held = nullptr;
        if (c.holdsFrame)
        {
            held = kit.screen.frame();
            kit.screen.holdFrame();
        }
        thing.drawRectangle(area, blue, 0);
        c.write(kit, thing);
        thing.drawRectangle(area, blue, 0);
        EXPECT_EQ(std::vector<std::string>(6, "############"), picture(kit.screen, area, 0x001F))
            << c.what;
    }

    // A fill into an off-screen bitmap is no fill of the frame.
    PegKit kit(16, 8);
    PegThing thing(PegRect(0, 0, 15, 7));
    std::unique_ptr<PegOwnedBitmap> bitmap = kit.screen.createBitmap(16, 8);
    ASSERT_TRUE(kit.screen.beginDraw(&thing, bitmap.get()));
    thing.drawRectangle(area, blue, 0);
    kit.screen.endDraw(&thing, bitmap.get());
    thing.drawRectangle(area, blue, 0);
    EXPECT_EQ(std::vector<std::string>(6, "############"), picture(kit.screen, area, 0x001F));

    // A repeat inside the last fill changes no pixel but is still copied to the host.
    CountingScreen screen(PegRect(0, 0, 15, 7));
    PegThing::setScreen(&screen);
    thing.beginDraw();
    thing.drawRectangle(area, blue, 0);
    thing.endDraw();
    thing.beginDraw();
    thing.drawRectangle(PegRect(3, 2, 5, 4), blue, 0);
    thing.endDraw();
    ASSERT_EQ(2u, screen.copies.size());
    EXPECT_EQ(PegRect(3, 2, 5, 4), screen.copies[1]);
    EXPECT_EQ(std::vector<std::string>(6, "############"), picture(screen, area, 0x001F));
    PegThing::setScreen(&kit.screen);
}

TEST(L16Screen, FillsOfWholeRowsInASessionLeaveThePixelsOfEachFillInTurn)
{
    // A screen that copies its whole frame to the host, read through the const frame.
    class CopyingScreen : public L16Screen
    {
    public:
        using L16Screen::L16Screen;
        std::vector<uint16_t> shown;

    protected:
        void memoryToScreen() override
        {
            const L16Screen& self = *this;
            shown.assign(self.frame(), self.frame() + width() * height());
        }
    };
    const auto fill = [](PegThing& t, const PegRect& r, uint16_t c) {
        t.drawRectangle(r, PegColor(c, c, PegColor::Fill), 0);
    };
    const auto rows = [](const std::vector<uint16_t>& pixels) {
        std::vector<std::string> out;
        for (size_t at = 0; at < pixels.size(); at += 8)
        {
            std::string line;
            for (size_t x = at; x < at + 8; ++x)
                line += pixels[x] == 0xF800   ? 'r'
                        : pixels[x] == 0x001F ? 'b'
                        : pixels[x]           ? 'g'
                                              : '.';
            out.push_back(line);
        }
        return out;
    };
    struct Case
    {
        const char* what;
        void (*draw)(PegThing& t, L16Screen& s, void (*fill)(PegThing&, const PegRect&, uint16_t));
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"a later fill inside the rows of an earlier one",
         [](PegThing& t, L16Screen&, auto f) {
             f(t, PegRect(0, 0, 7, 5), 0xF800);
             f(t, PegRect(0, 1, 7, 3), 0x001F);
         },
         {"rrrrrrrr", "bbbbbbbb", "bbbbbbbb", "bbbbbbbb", "rrrrrrrr", "rrrrrrrr"}},
        {"a later fill over all rows of an earlier one and beyond",
         [](PegThing& t, L16Screen&, auto f) {
             f(t, PegRect(0, 2, 7, 3), 0xF800);
             f(t, PegRect(0, 1, 7, 4), 0x001F);
         },
         {"........", "bbbbbbbb", "bbbbbbbb", "bbbbbbbb", "bbbbbbbb", "........"}},
        {"fills overlapping at the top and the bottom",
         [](PegThing& t, L16Screen&, auto f) {
             f(t, PegRect(0, 0, 7, 2), 0xF800);
             f(t, PegRect(0, 2, 7, 4), 0x001F);
             f(t, PegRect(0, 4, 7, 5), 0x07E0);
         },
         {"rrrrrrrr", "rrrrrrrr", "bbbbbbbb", "bbbbbbbb", "gggggggg", "gggggggg"}},
        {"a narrow fill and a line between",
         [](PegThing& t, L16Screen&, auto f) {
             f(t, PegRect(0, 0, 7, 5), 0xF800);
             f(t, PegRect(2, 1, 3, 2), 0x001F);
             t.drawLine(5, 0, 5, 5, PegColor(0x07E0, 0), 1);
             f(t, PegRect(0, 2, 7, 3), 0xF800);
         },
         {"rrrrrgrr", "rrbbrgrr", "rrrrrrrr", "rrrrrrrr", "rrrrrgrr", "rrrrrgrr"}},
        {"a pixel read and written through the frame in the session",
         [](PegThing& t, L16Screen& s, auto f) {
             f(t, PegRect(0, 0, 7, 5), 0xF800);
             EXPECT_EQ(0xF800, s.getPixel(7, 5));
             s.frame()[8 + 1] = 0x001F;
             f(t, PegRect(0, 3, 7, 5), 0x001F);
         },
         {"rrrrrrrr", "rbrrrrrr", "rrrrrrrr", "bbbbbbbb", "bbbbbbbb", "bbbbbbbb"}},
        {"a picture drawn off the frame",
         [](PegThing& t, L16Screen& s, auto f) {
             f(t, PegRect(0, 0, 7, 5), 0xF800);
             std::unique_ptr<PegOwnedBitmap> bitmap = s.createBitmap(8, 6);
             ASSERT_TRUE(s.beginDraw(&t, bitmap.get()));
             f(t, PegRect(0, 0, 7, 5), 0x001F);
             s.endDraw(&t, bitmap.get());
             t.drawBitmap({0, 4}, bitmap->bitmap, false);
         },
         {"rrrrrrrr", "rrrrrrrr", "rrrrrrrr", "rrrrrrrr", "bbbbbbbb", "bbbbbbbb"}},
    };
    for (const Case& c : cases)
    {
        CopyingScreen screen(PegRect(0, 0, 7, 5));
        PegThing::setScreen(&screen);
        PegThing thing(PegRect(0, 0, 7, 5));
        thing.beginDraw();
        c.draw(thing, screen, +fill);
        thing.endDraw();
        EXPECT_EQ(c.expected, rows(screen.shown)) << c.what;
        EXPECT_EQ(c.expected, rows(std::vector<uint16_t>(screen.frame(), screen.frame() + 48)))
            << c.what;
        PegThing::setScreen(nullptr);
    }
}

TEST(L16Screen, GlyphsCutByTheClipOrTheFrameEdgesWriteOnlyTheirInkAndMarkWhereItIs)
{
    // A glyph wider than eight columns and one with a descender, off the frame's top-left and
    // bottom-right corners and cut by a clip through both; the pixels under them hold a pattern
    // that only their ink may change.
    const PegFont& font = *pegDefaultFont(5);
    const int wW = font.charWidth('W'), wg = font.charWidth('g');
    ASSERT_GT(wW, 8);
    const PegRect frame(0, 0, 31, 27);
    const struct
    {
        int x, y;
        PegRect clip;
    } cases[] = {{-3, -2, frame},
                 {31 - wW - wg + 5, 27 - font.height + 4, frame},
                 {2, 1, PegRect(6, 5, wW + 4, 14)}};
    const uint16_t ink = 0xF800;
    const auto pattern = [](int x, int y) {
        return static_cast<uint16_t>(1 + (x * 31 + y * 7) % 200);
    };
    PegKit kit(8, 8);
    for (const auto& c : cases)
    {
        CountingScreen screen(frame);
        PegThing::setScreen(&screen);
        for (int y = 0; y <= frame.bottom; ++y)
            for (int x = 0; x <= frame.right; ++x)
                screen.frame()[y * (frame.right + 1) + x] = pattern(x, y);
        PegThing thing(frame);
        thing.mClip = c.clip;
        thing.beginDraw();
        thing.drawText({static_cast<int16_t>(c.x), static_cast<int16_t>(c.y)}, "Wg",
                       PegColor(ink, 0, 0), font);
        thing.endDraw();
        PegRect inked;
        for (int y = 0; y <= frame.bottom; ++y)
            for (int x = 0; x <= frame.right; ++x)
            {
                const int wx = x - c.x, gx = wx - wW, row = y - c.y;
                const bool set = c.clip.contains(x, y) && row >= 0 && row < font.height &&
                                 (wx < wW ? wx >= 0 && font.pixel('W', wx, row)
                                          : gx < wg && font.pixel('g', gx, row));
                if (set)
                    inked |= PegRect(x, y, x, y);
                EXPECT_EQ(set ? ink : pattern(x, y), screen.getPixel(x, y))
                    << c.x << "," << c.y << ": " << x << "," << y;
            }
        EXPECT_GT(inked.width(), 8) << c.x << "," << c.y;
        ASSERT_EQ(1u, screen.copies.size());
        EXPECT_EQ(inked, screen.copies[0]) << c.x << "," << c.y;
    }
    PegThing::setScreen(&kit.screen);
}

namespace
{

// Draws every raised key with a fill and eleven areas, as a screen without a writer of its own.
class AreaByAreaScreen : public CountingScreen
{
public:
    using CountingScreen::CountingScreen;

protected:
    bool raisedKeyRows(const PegRect&, bool, uint16_t, uint16_t, uint16_t) override
    {
        return false;
    }
};

} // namespace

TEST(L16Screen, ARaisedKeyWrittenRowByRowHasThePixelsOfItsFillAndAreas)
{
    // The smallest key, derived from raisedKey's areas: 'l' light, 'd' dark, 'f' face, '.' the
    // four corners' outer pixels, which keep what they held.
    {
        PegKit kit(8, 8);
        PegThing thing(PegRect(0, 0, 7, 7));
        thing.drawRaisedKey(PegRect(0, 0, 7, 7), PegColor(0x07E0, 0x07E0, PegColor::Fill), 0xFFFF,
                            0x001F);
        std::vector<std::string> rows;
        for (int y = 0; y < 8; ++y)
        {
            std::string line;
            for (int x = 0; x < 8; ++x)
            {
                const uint16_t p = kit.screen.getPixel(x, y);
                line += p == 0xFFFF ? 'l' : p == 0x001F ? 'd' : p == 0x07E0 ? 'f' : '.';
            }
            rows.push_back(line);
        }
        EXPECT_EQ((std::vector<std::string>{"..llld..", ".llfffd.", "llfffffd", "lffffffd",
                                            "lffffffd", "dffffffd", ".dffffd.", "..dddd.."}),
                  rows);
    }
    // Keys of several sizes, with and without a face, whole inside the clip or cut by the thing's
    // clip or the redraw area, over a pattern: each pixel and the changed area as the fill and
    // areas leave them. The widths 10 to 67 give faces of 8, 16, 17, 64 and 65 pixels: each
    // count of whole eight-pixel blocks, with and without an overlapping last one, and the
    // widest face a row is laid out for and the first past it.
    const PegRect frame(0, 0, 79, 43);
    const struct
    {
        PegRect key;
        bool face;
        PegRect clip;
        PegRect redraw; // empty: none
    } cases[] = {
        {PegRect(3, 2, 10, 9), true, frame, PegRect()},
        {PegRect(0, 0, 36, 36), true, frame, PegRect()},
        {PegRect(5, 4, 44, 38), false, frame, PegRect()},
        {PegRect(6, 1, 14, 13), true, frame, PegRect()},
        {PegRect(2, 3, 40, 37), true, PegRect(10, 0, 47, 43), PegRect()},
        {PegRect(2, 3, 40, 37), true, frame, PegRect(0, 20, 47, 30)},
        {PegRect(30, 30, 60, 60), true, frame, PegRect()},
        {PegRect(1, 1, 10, 9), true, frame, PegRect()},
        {PegRect(12, 1, 29, 10), true, frame, PegRect()},
        {PegRect(2, 12, 20, 22), true, frame, PegRect()},
        {PegRect(3, 2, 68, 40), true, frame, PegRect()},
        {PegRect(5, 1, 71, 42), true, frame, PegRect()},
        {PegRect(5, 1, 71, 42), false, frame, PegRect()},
    };
    const auto pattern = [](int x, int y) {
        return static_cast<uint16_t>(1 + (x * 31 + y * 7) % 200);
    };
    PegKit kit(8, 8);
    for (const auto& c : cases)
    {
        CountingScreen rows(frame);
        AreaByAreaScreen areas(frame);
        for (L16Screen* screen : {static_cast<L16Screen*>(&rows), static_cast<L16Screen*>(&areas)})
        {
            PegThing::setScreen(screen);
            for (int y = 0; y <= frame.bottom; ++y)
                for (int x = 0; x <= frame.right; ++x)
                    screen->frame()[y * (frame.right + 1) + x] = pattern(x, y);
            PegThing thing(frame);
            thing.mClip = c.clip;
            if (!c.redraw.isEmpty())
                thing.invalidate(c.redraw);
            thing.beginDraw();
            thing.drawRaisedKey(c.key, PegColor(0xC618, 0xC618, c.face ? PegColor::Fill : 0),
                                0xFFFF, 0x8410);
            thing.endDraw();
        }
        PegThing::setScreen(&kit.screen);
        int changed = 0;
        for (int y = 0; y <= frame.bottom; ++y)
            for (int x = 0; x <= frame.right; ++x)
            {
                EXPECT_EQ(areas.getPixel(x, y), rows.getPixel(x, y))
                    << c.key.left << "," << c.key.top << " at " << x << "," << y;
                changed += rows.getPixel(x, y) != pattern(x, y);
            }
        EXPECT_GT(changed, 20);
        ASSERT_EQ(1u, rows.copies.size());
        ASSERT_EQ(1u, areas.copies.size());
        EXPECT_EQ(areas.copies[0], rows.copies[0]) << c.key.left << "," << c.key.top;
    }
}
