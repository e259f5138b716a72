// Bitmaps: the drawer's passes, the raw and BMP streams, the converters against ImageMagick,
// the loadable provider's fallbacks and the animation of a GIF, on the kit's timer queue.
#include "ui_framework/UIF/CUIFBitmapDrawer.h"
#include "ui_framework/UIF/CUIFColorBitmapProvider.h"
#include "ui_framework/UIF/CUIFLoadableBitmapProvider.h"
#include "ui_framework/UIF/CUIFStreamedBitmapProvider.h"
#include "ui_framework/UIF/IUIFBitmapCB.h"
#include "ui_framework/UIF/UIFBitmapStreams.h"

#include "platform/peg/L16Screen.h"
#include "platform/peg/PegMessageQueue.h"
#include "platform/peg/PegRunLength.h"
#include "platform/peg/PegThing.h"
#include "runtime/OSSI/IOSServiceMGR.h"
#include "runtime/OSSWin32/COSServiceMGR.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace UIF;

namespace bitmapstest
{

// Decoding errors are traced, and tracing takes the machine's operating-system services.
const bool s_services = [] {
    if (!OSSI::IOSServiceMGR::hasInstance())
        OSSI::IOSServiceMGR::setInstance(new OSSWin32::COSServiceMGR());
    return true;
}();

struct Pixels
{
    Pixels(int w, int h, uint16_t fill) : data(static_cast<size_t>(w) * h, fill)
    {
        bitmap.width = static_cast<uint16_t>(w);
        bitmap.height = static_cast<uint16_t>(h);
        bitmap.pixels = reinterpret_cast<const uint8_t*>(data.data());
    }
    uint16_t& at(int x, int y) { return data[static_cast<size_t>(y) * bitmap.width + x]; }
    std::vector<uint16_t> data;
    PegBitmap bitmap;
};

// The program's own scratch folder, removed with everything in it as the program ends.
struct CScratchFolder
{
    CScratchFolder() : path(testing::TempDir() + "uifbitmaps." + std::to_string(getpid()))
    {
        std::filesystem::create_directories(path);
    }
    ~CScratchFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
    std::string path;
};

std::string tempDir()
{
    static const CScratchFolder dir;
    return dir.path;
}

std::vector<uint8_t> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::string& path, const uint8_t* bytes, size_t n)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(n));
}

bool run(const std::string& command)
{
    return std::system((command + " 2>/dev/null").c_str()) == 0;
}

// What ImageMagick says the pixels of a file are, reduced to RGB565.
std::vector<uint16_t> magickRgb565(const std::string& path)
{
    const std::string out = path + ".rgb";
    EXPECT_TRUE(run("convert '" + path + "' -depth 8 rgb:'" + out + "'"));
    const std::vector<uint8_t> rgb = readFile(out);
    std::vector<uint16_t> px;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        px.push_back(makeRgb565(rgb[i], rgb[i + 1], rgb[i + 2]));
    return px;
}

std::vector<uint16_t> pixelsOf(const PegBitmap& b)
{
    std::vector<uint16_t> px;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            px.push_back(b.pixel16(x, y));
    return px;
}

std::vector<uint8_t> tagged(const char* tag, const std::vector<uint8_t>& file)
{
    std::vector<uint8_t> out(tag, tag + 3);
    out.insert(out.end(), file.begin(), file.end());
    return out;
}

// A reader over bytes, handing them out in refills of at most `chunk` bytes.
struct MemReader : CUIFStreamedBitmapProvider::IStreamReader
{
    MemReader(std::vector<uint8_t> b, std::string t, int c = 2048)
        : bytes(std::move(b)), type(std::move(t)), chunk(c)
    {
    }
    int getSize() override { return static_cast<int>(bytes.size()); }
    std::string getType() override { return type; }
    int read(uint8_t* buffer, int count) override
    {
        const int n = std::min({count, chunk, static_cast<int>(bytes.size() - at)});
        std::memcpy(buffer, bytes.data() + at, static_cast<size_t>(n));
        at += static_cast<size_t>(n);
        return n;
    }
    bool isLasting() override { return lasting; }
    std::vector<uint8_t> bytes;
    std::string type;
    int chunk;
    size_t at = 0;
    bool lasting = false;
};

// Serves files by name; names not held cannot be opened.
struct FakeFactory : IUIFBitmapStreamFactory
{
    FakeFactory() { setBitmapStreamFactory(this); }
    ~FakeFactory() override { setBitmapStreamFactory(nullptr); }
    CUIFValueModel* createLanguageModel() override { return nullptr; }
    const uint8_t* getMissingBitmapStream(const char*, int32_t& length) override
    {
        length = static_cast<int32_t>(missing.size());
        return missing.empty() ? nullptr : missing.data();
    }
    IStreamReader* openStream(const char* name) override
    {
        ++opens[name];
        auto it = files.find(name);
        if (it == files.end())
            return nullptr;
        auto* reader = new MemReader(it->second.second, it->second.first);
        reader->lasting = lasting.count(name) != 0;
        return reader;
    }
    bool exists(const char* name) override { return files.count(name) != 0; }
    void setLanguage(const char*) override {}
    void add(const std::string& name, const std::string& type, std::vector<uint8_t> bytes)
    {
        files[name] = {type, std::move(bytes)};
    }
    std::map<std::string, std::pair<std::string, std::vector<uint8_t>>> files;
    std::map<std::string, int> opens;
    // Names whose readers say their bytes last.
    std::set<std::string> lasting;
    std::vector<uint8_t> missing;
};

std::vector<uint8_t> rawStream(int bits, int w, int h, uint32_t transparent,
                               const std::vector<uint8_t>& pixels, uint8_t flags = 0)
{
    std::vector<uint8_t> s{'p',
                           'e',
                           'g',
                           flags,
                           static_cast<uint8_t>(bits),
                           static_cast<uint8_t>(w),
                           static_cast<uint8_t>(w >> 8),
                           static_cast<uint8_t>(h),
                           static_cast<uint8_t>(h >> 8)};
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<uint8_t>(transparent >> (8 * i)));
    s.insert(s.end(), pixels.begin(), pixels.end());
    return s;
}

struct Repaint : IUIFBitmapCB
{
    void bitmapChanged(IUIFBitmapProvider*) override { ++count; }
    int count = 0;
};

// The kit's timer queue, driven one 50 ms tick at a time.
struct KitTicks
{
    KitTicks() { PegThing::setMessageQueue(&queue); }
    ~KitTicks() { PegThing::setMessageQueue(nullptr); }
    void tick(int n = 1)
    {
        for (int i = 0; i < n; ++i)
        {
            queue.timerTick();
            PegMessage msg;
            while (queue.pop(msg))
                if (msg.target)
                    msg.target->message(msg);
        }
    }
    PegMessageQueue queue;
};

} // namespace bitmapstest

using namespace bitmapstest;

TEST(CUIFBitmapDrawer, LinesStepInFixedPointAndIgnoreEndsOutside)
{
    Pixels p(5, 3, 0);
    CUIFBitmapDrawer d(&p.bitmap);
    d.drawLine(0, 0, 3, 1, 7);
    std::vector<std::pair<int, int>> set;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            if (p.at(x, y) == 7)
                set.emplace_back(x, y);
    EXPECT_EQ(set, (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 1}, {3, 1}}));

    Pixels q(5, 3, 0);
    CUIFBitmapDrawer e(&q.bitmap);
    e.drawLine(0, 0, 5, 1, 7); // x = width
    e.drawLine(-1, 0, 2, 2, 7);
    EXPECT_EQ(q.data, std::vector<uint16_t>(15, 0));
    e.drawLine(1, 2, 1, 0, 9); // steep, upwards
    EXPECT_EQ(q.at(1, 0), 9);
    EXPECT_EQ(q.at(1, 1), 9);
    EXPECT_EQ(q.at(1, 2), 9);
}

TEST(CUIFBitmapDrawer, SmoothAveragesInnerPixelsOnly)
{
    Pixels narrow(2, 4, 0);
    narrow.at(0, 1) = 0xFFFF;
    const auto before = narrow.data;
    CUIFBitmapDrawer(&narrow.bitmap).smooth();
    EXPECT_EQ(narrow.data, before);

    Pixels uniform(4, 4, makeRgb565(120, 200, 40));
    const auto same = uniform.data;
    CUIFBitmapDrawer(&uniform.bitmap).smooth();
    EXPECT_EQ(uniform.data, same);

    // One white pixel in black: (3 * 248) / 7 = 106 in red and blue, (3 * 252) / 7 = 108 green;
    // its neighbours get 248 / 7 = 35 and 252 / 7 = 36 from the unprocessed values.
    Pixels spot(3, 4, 0);
    spot.at(1, 1) = 0xFFFF;
    CUIFBitmapDrawer(&spot.bitmap).smooth();
    EXPECT_EQ(spot.at(1, 1), makeRgb565(106, 108, 106));
    EXPECT_EQ(spot.at(1, 2), makeRgb565(35, 36, 35));
    EXPECT_EQ(spot.at(0, 1), 0xFFFF & 0); // border stays
}

// Random pixels against the filter as stated: each pixel of the area (inside the border) becomes
// (3 * centre + left + right + above + below) / 7 per 8-bit channel, from the values before.
TEST(CUIFBitmapDrawer, SmoothIsTheWeightedMeanOfTheOldValuesPerChannel)
{
    std::mt19937 random(11);
    std::uniform_int_distribution<int> value(0, 0xFFFF);
    for (const PegRect& area :
         {PegRect(0, 0, 36, 22), PegRect(5, 3, 17, 20), PegRect(-4, 9, 80, 9)})
    {
        SCOPED_TRACE(area.left);
        Pixels p(37, 23, 0);
        for (uint16_t& v : p.data)
            v = static_cast<uint16_t>(value(random));
        // Long runs of one colour, which keep it.
        for (int x = 0; x < 37; ++x)
            p.at(x, 12) = p.at(x, 13) = p.at(x, 14) = 0x7BEF;
        // A copy of the values only (the bitmap points at p's pixels).
        std::vector<uint16_t> expected = p.data;
        for (int y = std::max<int>(area.top, 1); y <= std::min<int>(area.bottom, 21); ++y)
            for (int x = std::max<int>(area.left, 1); x <= std::min<int>(area.right, 35); ++x)
            {
                int sum[3] = {0, 0, 0};
                const std::pair<int, int> taps[] = {{0, 0}, {0, 0},  {0, 0}, {-1, 0},
                                                    {1, 0}, {0, -1}, {0, 1}};
                for (auto [dx, dy] : taps)
                {
                    uint8_t c[3];
                    splitRgb565(p.at(x + dx, y + dy), c[0], c[1], c[2]);
                    for (int i = 0; i < 3; ++i)
                        sum[i] += c[i];
                }
                expected[static_cast<size_t>(y) * 37 + x] =
                    makeRgb565(static_cast<uint8_t>(sum[0] / 7), static_cast<uint8_t>(sum[1] / 7),
                               static_cast<uint8_t>(sum[2] / 7));
            }
        CUIFBitmapDrawer drawer(&p.bitmap);
        if (area == PegRect(0, 0, 36, 22))
            drawer.smooth();
        else
            drawer.smooth(area);
        EXPECT_EQ(p.data, expected);
    }
}

// The passes against their scan, one centre at a time: forward from the top left, a centre
// colouring the pixel above it and the one to its left when they take it; backward from the
// bottom right, the one to its right and the one below. Random pixels (rows long enough for
// the passes' runs of eight and their rest), then a pass over the rectangle holding every
// centre it looks for, also where the colour it writes is one it looks for.
TEST(CUIFBitmapDrawer, PassesColourWhatTheirScanColours)
{
    const uint16_t T = CUIFBitmapDrawer::Transparent;
    struct SCase
    {
        const char* name;
        std::function<void(CUIFBitmapDrawer&, const PegRect*)> pass;
        bool forward;
        std::function<bool(uint16_t)> centre, takes;
        uint16_t colour;
    };
    auto shadeCentre = [](uint16_t v) { return v == 1; };
    auto shadeTakes = [](uint16_t v) { return v != 1 && v != 2; };
    const SCase cases[] = {
        {"shade backward",
         [](CUIFBitmapDrawer& d, const PegRect* r) {
             r ? d.shadeBackward(1, 2, 3, *r) : d.shadeBackward(1, 2, 3);
         },
         false, shadeCentre, shadeTakes, 3},
        {"shade backward writing its centre colour",
         [](CUIFBitmapDrawer& d, const PegRect* r) {
             r ? d.shadeBackward(1, 2, 1, *r) : d.shadeBackward(1, 2, 1);
         },
         false, shadeCentre, shadeTakes, 1},
        {"shade forward",
         [](CUIFBitmapDrawer& d, const PegRect* r) {
             r ? d.shadeForward(1, 2, 2, *r) : d.shadeForward(1, 2, 2);
         },
         true, shadeCentre, shadeTakes, 2},
        {"outline",
         [](CUIFBitmapDrawer& d, const PegRect* r) { r ? d.outline(4, *r) : d.outline(4); }, false,
         [T](uint16_t v) { return v != T; }, [T](uint16_t v) { return v == T; }, 4},
    };
    constexpr int w = 45, h = 21;
    auto scan = [&](const SCase& c, std::vector<uint16_t> p) {
        auto at = [&](int x, int y) -> uint16_t& { return p[static_cast<size_t>(y) * w + x]; };
        auto visit = [&](int x, int y, int nx, int ny) {
            if (!c.centre(at(x, y)))
                return;
            if (c.takes(at(x + nx, y)))
                at(x + nx, y) = c.colour;
            if (c.takes(at(x, y + ny)))
                at(x, y + ny) = c.colour;
        };
        if (c.forward)
            for (int y = 1; y < h; ++y)
                for (int x = 1; x < w; ++x)
                    visit(x, y, -1, -1);
        else
            for (int y = h - 2; y >= 0; --y)
                for (int x = w - 2; x >= 0; --x)
                    visit(x, y, 1, 1);
        return p;
    };
    const PegRect centres(6, 4, 37, 15);
    std::mt19937 random(5);
    std::uniform_int_distribution<int> colour(1, 5);
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (bool inRectangle : {false, true})
        {
            Pixels p(w, h, 0);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                {
                    const uint16_t v = static_cast<uint16_t>(colour(random));
                    // Outside the rectangle no centre: no 1 for shading, transparent for outline.
                    if (!inRectangle || centres.contains(x, y))
                        p.at(x, y) = c.name[0] == 'o' && v > 3 ? T : v;
                    else
                        p.at(x, y) = c.name[0] == 'o' ? T : static_cast<uint16_t>(v == 1 ? 5 : v);
                }
            const std::vector<uint16_t> expected = scan(c, p.data);
            EXPECT_NE(expected, p.data);
            c.pass(*std::make_unique<CUIFBitmapDrawer>(&p.bitmap),
                   inRectangle ? &centres : nullptr);
            EXPECT_EQ(p.data, expected) << (inRectangle ? "over the rectangle" : "whole");
        }
    }
}

TEST(CUIFBitmapDrawer, OutlinePassesColourTheNeighboursOnTheirSide)
{
    const uint16_t T = CUIFBitmapDrawer::Transparent;
    Pixels back(3, 3, T);
    back.at(1, 1) = 5;
    CUIFBitmapDrawer(&back.bitmap).outline(8);
    EXPECT_EQ(back.data, (std::vector<uint16_t>{T, T, T, T, 5, 8, T, 8, T}));

    Pixels fwd(3, 3, T);
    fwd.at(1, 1) = 5;
    CUIFBitmapDrawer(&fwd.bitmap).outlineForward(8);
    EXPECT_EQ(fwd.data, (std::vector<uint16_t>{T, 8, T, 8, 5, T, T, T, T}));

    // markEdges takes no centre from the border: a marked pixel there changes nothing.
    Pixels edge(4, 4, 0);
    edge.at(0, 0) = 1;
    edge.at(3, 3) = 1;
    edge.at(1, 2) = 1;
    CUIFBitmapDrawer(&edge.bitmap).markEdges(1, 2, 3, 4, 6, 7);
    EXPECT_EQ(edge.data, (std::vector<uint16_t>{1, 0, 0, 0, 0, 6, 0, 0, 6, 1, 7, 0, 0, 7, 0, 1}));

    // Shades leave the two kept colours alone.
    Pixels shade(2, 2, 0);
    shade.at(0, 0) = 1;
    shade.at(1, 1) = 2;
    shade.at(1, 0) = 2;
    CUIFBitmapDrawer(&shade.bitmap).shadeBackward(1, 2, 9);
    EXPECT_EQ(shade.data, (std::vector<uint16_t>{1, 2, 9, 2}));
}

// markEdges over a row wide enough to hold blocks of eight pixels without a centre: centres 1
// at (9, 1) and (16, 2), centre 2 at (17, 2), kept colours 1 to 4. Worked by hand from the rule
// (rows from the second last up, each left to right; a centre's right and lower neighbour take
// colour2, its upper and left neighbour colour1, unless they hold a kept colour): with marks 6
// and 7 only the neighbours of the three centres change. With colour2 2, every mark of colour2
// is itself a centre when the scan reaches it, so the marks run on to the right edge of rows 1
// and 2 (and mark the rows above and below them): a pass over pixels must not miss a centre
// that the scan itself made.
TEST(CUIFBitmapDrawer, MarkEdgesPassesRunsWithoutCentresAndFollowsMarksThatBecomeCentres)
{
    struct Case
    {
        uint16_t colour1;
        uint16_t colour2;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {6,
         7,
         {"00000000060000000000", "00000000617000006600", "00000000070000061270",
          "00000000000000007700"}},
        {6,
         2,
         {"00000000066666666660", "00000000612222222222", "00000000022222221222",
          "00000000000000002220"}},
    };
    for (const Case& c : cases)
    {
        Pixels p(20, 4, 0);
        p.at(9, 1) = 1;
        p.at(16, 2) = 1;
        p.at(17, 2) = 2;
        CUIFBitmapDrawer(&p.bitmap).markEdges(1, 2, 3, 4, c.colour1, c.colour2);
        std::vector<std::string> rows;
        for (int y = 0; y < 4; ++y)
        {
            std::string row;
            for (int x = 0; x < 20; ++x)
                row += static_cast<char>('0' + p.at(x, y));
            rows.push_back(row);
        }
        EXPECT_EQ(c.rows, rows) << "colour2 " << c.colour2;
    }
}

TEST(CUIFBitmapDrawer, ScreenAreaIsCutToTheScreenAndDrawsIntoItsFrame)
{
    L16Screen screen(PegRect(0, 0, 9, 9));
    CUIFBitmapDrawer d(&screen, PegRect(5, 6, 20, 20));
    EXPECT_EQ(d.getWidth(), 5);
    EXPECT_EQ(d.getHeight(), 4);
    d.drawLine(0, 0, 4, 3, 0x1234);
    EXPECT_EQ(screen.getPixel(5, 6), 0x1234);
    EXPECT_EQ(screen.getPixel(9, 9), 0x1234);
}

TEST(UIFBitmapsRgb565, ChannelsSplitAndJoin)
{
    struct Case
    {
        uint16_t value;
        uint8_t r, g, b;
    } cases[] = {{0xFFFF, 248, 252, 248},
                 {0xF800, 248, 0, 0},
                 {0x07E0, 0, 252, 0},
                 {0x001F, 0, 0, 248},
                 {0x8410, 128, 128, 128}};
    for (const Case& c : cases)
    {
        uint8_t r, g, b;
        splitRgb565(c.value, r, g, b);
        EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{c.r, c.g, c.b})) << c.value;
        EXPECT_EQ(makeRgb565(r, g, b), c.value);
    }
}

TEST(UIFBitmapStreams, RawStreamReadsCheckedHeadersAsWhiteTransparent)
{
    CUIFStreamedBitmapProvider p;
    const auto s = rawStream(16, 2, 1, 0x1234, {0x00, 0xF8, 0x1F, 0x00});
    ASSERT_TRUE(p.loadFromStream(s.data(), static_cast<int32_t>(s.size())));
    PegBitmap* b = p.getBitmap();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->width, 2);
    EXPECT_EQ(b->flags & PegBitmap::Transparent, PegBitmap::Transparent);
    EXPECT_EQ(b->transparentColor, 0xFFFFu);
    EXPECT_EQ(pixelsOf(*b), (std::vector<uint16_t>{0xF800, 0x001F}));

    // A short stream leaves the missing pixels zero.
    const auto shortStream = rawStream(16, 2, 2, 0, {0xFF, 0xFF});
    ASSERT_TRUE(p.loadFromStream(shortStream.data(), static_cast<int32_t>(shortStream.size())));
    EXPECT_EQ(pixelsOf(*p.getBitmap()), (std::vector<uint16_t>{0xFFFF, 0, 0, 0}));

    // Headers that do not fit their stream are refused, never sized from.
    const std::vector<std::vector<uint8_t>> bad = {
        rawStream(16, 0, 1, 0, {}),
        rawStream(16, 5000, 1, 0, {}),
        rawStream(16, 2, 5000, 0, {}),
        rawStream(4, 2, 1, 0, {0, 0}),
        rawStream(8, 2, 1, 0, {0, 0}, 0x80),
        rawStream(8, 2, 1, 0, {0, 0}, 0x40),
        rawStream(16, 2, 1, 0, {0, 0, 0, 0}, 0x01),
        {'p', 'e', 'g', 0, 16, 1, 0, 1, 0},
        {'p', 'e', 'g'},
        {'x', 'y', 'z', 0, 16, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0}};
    for (const auto& stream : bad)
    {
        EXPECT_FALSE(p.loadFromStream(stream.data(), static_cast<int32_t>(stream.size())));
        EXPECT_EQ(p.getBitmap(), nullptr);
    }
}

TEST(UIFBitmapStreams, RawWriterCopiesTheRealPixelsOfEveryDepth)
{
    Pixels p(3, 2, 0x1234);
    p.bitmap.flags = PegBitmap::Transparent;
    p.bitmap.transparentColor = 0xABCD;
    int32_t length = 0;
    auto bytes = createRawBitmapStream(&p.bitmap, length);
    ASSERT_EQ(length, 25);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes.get()), 3), "peg");
    EXPECT_EQ(bytes[3], PegBitmap::Transparent);
    EXPECT_EQ(bytes[4], 16);
    EXPECT_EQ(bytes[9] | (bytes[10] << 8), 0xABCD);
    CUIFStreamedBitmapProvider back;
    ASSERT_TRUE(back.loadFromStream(bytes.get(), length));
    EXPECT_EQ(pixelsOf(*back.getBitmap()), p.data);

    // 8 bits a pixel: width x height bytes as stored, not two a pixel read past the buffer.
    const uint8_t indices[6] = {1, 2, 3, 4, 5, 6};
    PegBitmap eight;
    eight.bitsPerPixel = 8;
    eight.width = 3;
    eight.height = 2;
    eight.pixels = indices;
    bytes = createRawBitmapStream(&eight, length);
    ASSERT_EQ(length, 13 + 6);
    EXPECT_EQ(std::vector<uint8_t>(bytes.get() + 13, bytes.get() + 19),
              std::vector<uint8_t>(indices, indices + 6));
}

TEST(UIFBitmapStreams, RunLengthCodeDecodesAcrossRowsAndPadsWhatItLacks)
{
    // 4 x 2: a run of three, three literals, a run of two that crosses into the second row.
    const std::vector<uint8_t> indices = {5, 5, 5, 1, 2, 3, 7, 7};
    const std::vector<uint8_t> code = {0x02, 5, 0x82, 1, 2, 3, 0x01, 7};
    EXPECT_EQ(pegRunLengthEncode(indices.data(), indices.size()), code);
    PegBitmap bm;
    bm.bitsPerPixel = 8;
    bm.flags = PegBitmap::RunLength;
    bm.width = 4;
    bm.height = 2;
    bm.pixels = code.data();
    bm.codeSize = static_cast<uint32_t>(code.size());
    EXPECT_EQ(pegExpandIndices(bm), indices);

    // Long runs split at 128; the code of random-looking data decodes back.
    std::vector<uint8_t> long_(300, 9);
    for (size_t i = 200; i < 300; ++i)
        long_[i] = static_cast<uint8_t>(i * 37);
    const auto longCode = pegRunLengthEncode(long_.data(), long_.size());
    std::vector<uint8_t> back(long_.size());
    PegRunLengthReader(longCode.data(), longCode.size()).read(back.data(), back.size());
    EXPECT_EQ(back, long_);

    struct Case
    {
        const char* what;
        std::vector<uint8_t> code;
        std::vector<uint8_t> fitted;
    };
    const Case cases[] = {
        {"exact code kept", code, code},
        {"bytes past the pixels dropped", {0x02, 5, 0x82, 1, 2, 3, 0x01, 7, 0x7F, 4}, code},
        {"run past the end cut", {0x02, 5, 0x82, 1, 2, 3, 0x05, 7}, code},
        {"missing pixels zero", {0x02, 5, 0x80, 1}, {0x02, 5, 0x80, 1, 0x03, 0}},
        {"literal cut short", {0x02, 5, 0x84, 1}, {0x02, 5, 0x80, 1, 0x03, 0}},
        {"run without its value", {0x02}, {0x07, 0}},
        {"empty", {}, {0x07, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pegRunLengthFit(c.code.data(), c.code.size(), 8), c.fitted) << c.what;
}

TEST(UIFBitmapStreams, RunLengthBitmapsDrawWriteAndReadAsStored)
{
    // 5 x 3 indices of the default 3-3-2 palette; 0 is transparent.
    const std::vector<uint8_t> indices = {0xE0, 0xE0, 0xE0, 0x1C, 0x03, 0x03, 0x03, 0x00,
                                          0x00, 0xFF, 0x1C, 0x1C, 0x1C, 0x1C, 0xE0};
    const std::vector<uint8_t> code = pegRunLengthEncode(indices.data(), indices.size());
    ASSERT_LT(code.size(), indices.size());
    PegBitmap coded;
    coded.bitsPerPixel = 8;
    coded.flags = PegBitmap::RunLength | PegBitmap::Transparent;
    coded.width = 5;
    coded.height = 3;
    coded.pixels = code.data();
    coded.codeSize = static_cast<uint32_t>(code.size());
    PegBitmap plain = coded;
    plain.flags = PegBitmap::Transparent;
    plain.pixels = indices.data();

    // Drawn partly off the screen's left and top edges, equal to the plain bitmap's drawing.
    auto draw = [](const PegBitmap& bm) {
        L16Screen screen(PegRect(0, 0, 5, 3));
        std::fill(screen.frame(), screen.frame() + 24, 0x1111);
        for (const PegPoint at : {PegPoint{-1, -1}, PegPoint{2, 2}})
            screen.bitmap(nullptr, at, bm, true);
        return std::vector<uint16_t>(screen.frame(), screen.frame() + 24);
    };
    const auto drawn = draw(coded);
    EXPECT_EQ(drawn, draw(plain));
    // The screen is 6 wide: (0, 0) shows the bitmap's (1, 1), blue; (1, 0) its transparent (2, 1).
    EXPECT_EQ(drawn[0], 0x001F);
    EXPECT_EQ(drawn[1], 0x1111);
    EXPECT_EQ(drawn[3], 0xFFFF);
    EXPECT_EQ(drawn[2 * 6 + 2], 0xF800); // the second drawing's (0, 0)

    // The raw stream holds the code as stored and reads back to the same code and drawing.
    int32_t length = 0;
    auto bytes = createRawBitmapStream(&coded, length);
    ASSERT_EQ(length, 13 + static_cast<int32_t>(code.size()));
    EXPECT_EQ(bytes[3], PegBitmap::RunLength | PegBitmap::Transparent);
    EXPECT_EQ(std::vector<uint8_t>(bytes.get() + 13, bytes.get() + length), code);
    CUIFStreamedBitmapProvider back;
    ASSERT_TRUE(back.loadFromStream(bytes.get(), length));
    const PegBitmap* read = back.getBitmap();
    ASSERT_NE(read, nullptr);
    ASSERT_TRUE(read->isRunLength());
    EXPECT_EQ(std::vector<uint8_t>(read->pixels, read->pixels + read->codeSize), code);
    EXPECT_EQ(pegExpandIndices(*read), indices);

    // A cut stream reads with its missing pixels zero, never past its end.
    ASSERT_TRUE(back.loadFromStream(bytes.get(), 13 + 2));
    std::vector<uint8_t> cut(indices.size(), 0);
    std::copy_n(indices.begin(), 3, cut.begin());
    EXPECT_EQ(pegExpandIndices(*back.getBitmap()), cut);

    // The BMP writer decodes the rows: ImageMagick reads the plain bitmap's pixels.
    auto bmp = createBmpStream(&coded, length);
    int32_t plainLength = 0;
    auto plainBmp = createBmpStream(&plain, plainLength);
    ASSERT_NE(bmp, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(bmp.get(), bmp.get() + length),
              std::vector<uint8_t>(plainBmp.get(), plainBmp.get() + plainLength));
    writeFile(tempDir() + "/coded.bmp", bmp.get() + 3, static_cast<size_t>(length - 3));
    EXPECT_EQ(magickRgb565(tempDir() + "/coded.bmp")[9], 0xFFFF);

    // Into a 16-bit bitmap as into the screen.
    Pixels target(5, 3, 0x1111), expected(5, 3, 0x1111);
    drawBitmapIntoBitmap(&target.bitmap, 0, 0, &coded);
    drawBitmapIntoBitmap(&expected.bitmap, 0, 0, &plain);
    EXPECT_EQ(target.data, expected.data);
}

TEST(UIFBitmapStreams, BmpWriterIsReadAlikeByImageMagickAndByUs)
{
    // 8-bit 3 x 1: rows of 4 bytes, 256 colours, pixels at 1078.
    const uint8_t indices[3] = {0xE0, 0x1C, 0x03};
    PegBitmap eight;
    eight.bitsPerPixel = 8;
    eight.width = 3;
    eight.height = 1;
    eight.pixels = indices;
    int32_t length = 0;
    auto bmp = createBmpStream(&eight, length);
    ASSERT_NE(bmp, nullptr);
    const uint8_t* f = bmp.get() + 3;
    auto u32 = [&](int at) {
        return f[at] | (f[at + 1] << 8) | (f[at + 2] << 16) | (f[at + 3] << 24);
    };
    EXPECT_EQ(u32(10), 1078);
    EXPECT_EQ(u32(2), 1078 + 4);
    EXPECT_EQ(u32(46), 256);
    EXPECT_EQ(length, 1078 + 4 + 3);
    writeFile(tempDir() + "/eight.bmp", f, static_cast<size_t>(length - 3));
    EXPECT_EQ(magickRgb565(tempDir() + "/eight.bmp"),
              (std::vector<uint16_t>{0xF800, 0x07E0, 0x001F}));

    // 16-bit: bit fields, so other readers see RGB565 and not 5-5-5.
    Pixels p(5, 3, 0);
    for (int i = 0; i < 15; ++i)
        p.data[static_cast<size_t>(i)] = static_cast<uint16_t>(i * 4421 + 17);
    bmp = createBmpStream(&p.bitmap, length);
    ASSERT_NE(bmp, nullptr);
    EXPECT_EQ(bmp[3 + 30], 3);
    writeFile(tempDir() + "/sixteen.bmp", bmp.get() + 3, static_cast<size_t>(length - 3));
    EXPECT_EQ(magickRgb565(tempDir() + "/sixteen.bmp"), p.data);
    CUIFStreamedBitmapProvider back;
    ASSERT_TRUE(back.loadFromStream(bmp.get(), length));
    EXPECT_EQ(pixelsOf(*back.getBitmap()), p.data);

    PegBitmap four;
    four.bitsPerPixel = 4;
    four.width = 2;
    four.height = 1;
    four.pixels = indices;
    EXPECT_EQ(createBmpStream(&four, length), nullptr);
    EXPECT_EQ(length, 0);
}

TEST(UIFImageConverters, DecodeWhatImageMagickMadeEqualToItsPixels)
{
    const std::string dir = tempDir();
    // A small picture with distinct colours in every pixel.
    ASSERT_TRUE(run("convert -size 7x5 gradient:red-blue -fill lime -draw 'point 3,2' -depth 8 '" +
                    dir + "/src.png'"));
    struct Case
    {
        const char* file;
        const char* make;
    } cases[] = {
        {"a.png", ""}, {"a.bmp", "-type TrueColor"}, {"p.bmp", "-type Palette"}, {"a.gif", ""}};
    for (const Case& c : cases)
    {
        const std::string path = dir + "/" + c.file;
        ASSERT_TRUE(run("convert '" + dir + "/src.png' " + c.make + " '" + path + "'")) << c.file;
        const std::string type = std::string(c.file).substr(2);
        const auto stream = tagged(type.c_str(), readFile(path));
        CUIFStreamedBitmapProvider p;
        ASSERT_TRUE(p.loadFromStream(stream.data(), static_cast<int32_t>(stream.size()))) << c.file;
        EXPECT_EQ(pixelsOf(*p.getBitmap()), magickRgb565(path)) << c.file;

        // The same file through a reader that refills in odd pieces, the last one short.
        CUIFStreamedBitmapProvider r;
        ASSERT_TRUE(r.loadFromReader(new MemReader(readFile(path), type, 7))) << c.file;
        EXPECT_EQ(pixelsOf(*r.getBitmap()), magickRgb565(path)) << c.file;
    }
}

TEST(UIFImageConverters, RefuseEmptyHugeAndBrokenImages)
{
    const std::string dir = tempDir();
    ASSERT_TRUE(run("convert -size 5000x1 xc:red '" + dir + "/wide.png'"));
    ASSERT_TRUE(run("convert -size 4x4 xc:red '" + dir + "/ok.bmp'"));
    auto bmp = readFile(dir + "/ok.bmp");
    ASSERT_GT(bmp.size(), 54u);
    std::vector<uint8_t> zeroWidth(bmp.begin(), bmp.begin() + 18);
    zeroWidth.insert(zeroWidth.end(), {0, 0});
    zeroWidth.insert(zeroWidth.end(), bmp.begin() + 20, bmp.end());
    auto truncated = bmp;
    truncated.resize(bmp.size() - 10);
    auto png = readFile(dir + "/wide.png");
    // A 1 x 1 GIF with a two-colour palette whose file ends right after the image descriptor,
    // before the image's code size: the library fails without an error code of its own (this
    // crashed the converter, as a fuzzer found).
    const std::vector<uint8_t> gifWithoutCodeSize = {
        'G', 'I', 'F', '8', '9',  'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0,
        0,   255, 255, 255, 0x2C, 0,   0, 0, 0, 1, 0,    1, 0, 0};
    const std::vector<std::vector<uint8_t>> bad = {
        tagged("png", png),
        tagged("bmp", zeroWidth),
        tagged("bmp", truncated),
        tagged("gif", {'G', 'I', 'F', '8', '9', 'a', 1, 0}),
        tagged("gif", gifWithoutCodeSize),
        tagged("gif", {}),
        tagged("png", {1, 2, 3, 4, 5})};
    for (const auto& stream : bad)
    {
        CUIFStreamedBitmapProvider p;
        EXPECT_FALSE(p.loadFromStream(stream.data(), static_cast<int32_t>(stream.size())));
        EXPECT_EQ(p.getBitmap(), nullptr);
    }
    CUIFStreamedBitmapProvider none;
    EXPECT_FALSE(none.loadFromReader(new MemReader(bmp, "tif")));
    EXPECT_FALSE(none.loadFromReader(nullptr));
}

TEST(CUIFStreamedBitmapProvider, TransparentColourCodesAndDecodingOnFirstUse)
{
    struct Case
    {
        uint16_t code;
        uint32_t colour;
    } cases[] = {{255, 0xFFFF}, {224, 0xF800}, {0x07E0, 0x07E0}};
    const std::string dir = tempDir();
    ASSERT_TRUE(run("convert -size 2x2 xc:white '" + dir + "/w.bmp'"));
    const auto stream = tagged("bmp", readFile(dir + "/w.bmp"));
    for (const Case& c : cases)
    {
        CUIFStreamedBitmapProvider p;
        p.setTransparentColorIndex(c.code);
        p.setData(stream.data(), static_cast<int32_t>(stream.size()));
        PegBitmap* b = p.getBitmap();
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->isTransparent());
        EXPECT_EQ(b->transparentColor, c.colour);
    }
    CUIFStreamedBitmapProvider opaque;
    opaque.setData(stream.data(), static_cast<int32_t>(stream.size()));
    EXPECT_FALSE(opaque.getBitmap()->isTransparent());
}

TEST(CUIFLoadableBitmapProvider, FallsBackToTheMissingPictureThenToItsFallback)
{
    FakeFactory factory;
    const auto red = rawStream(16, 1, 1, 0, {0x00, 0xF8});
    factory.add("red", "bmp", {});
    factory.files.erase("red");
    const std::string dir = tempDir();
    ASSERT_TRUE(run("convert -size 1x1 xc:lime '" + dir + "/lime.bmp'"));
    factory.add("lime", "bmp", readFile(dir + "/lime.bmp"));

    auto* fallback = new CUIFStreamedBitmapProvider;
    fallback->setData(red.data(), static_cast<int32_t>(red.size()));
    TUIFRef<CUIFLoadableBitmapProvider> byName(new CUIFLoadableBitmapProvider("lime", fallback));
    TUIFRef<CUIFLoadableBitmapProvider> unknown(new CUIFLoadableBitmapProvider("nope", fallback));

    EXPECT_EQ(byName->getBitmap()->pixel16(0, 0), 0x07E0);
    EXPECT_EQ(unknown->getBitmap()->pixel16(0, 0), 0xF800); // no missing picture: the fallback

    const auto missing = rawStream(16, 1, 1, 0, {0x1F, 0x00});
    factory.missing = missing;
    unknown->unload();
    EXPECT_EQ(unknown->getBitmap()->pixel16(0, 0), 0x001F);

    // Decoded once; unloadAll makes every loadable provider decode by name again.
    byName->getBitmap();
    EXPECT_EQ(factory.opens["lime"], 1);
    CUIFLoadableBitmapProvider::unloadAll();
    byName->getBitmap();
    EXPECT_EQ(factory.opens["lime"], 2);

    TUIFRef<CUIFLoadableBitmapProvider> bare(new CUIFLoadableBitmapProvider("nope", nullptr));
    factory.missing = {'x', 'y', 'z', 0};
    EXPECT_EQ(bare->getBitmap(), nullptr);
}

// A window built again makes new providers of the same names: a still whose stream lasts is
// decoded once and copied to each, with each provider's own transparent colour; a stream that
// may change, and one that did not decode, are opened every time; the language's change and
// another factory forget what was kept.
TEST(CUIFLoadableBitmapProvider, ALastingStillIsDecodedOnceForEveryProviderOfItsName)
{
    FakeFactory factory;
    const std::string dir = tempDir();
    ASSERT_TRUE(run("convert -size 2x1 xc:lime -fill red -draw 'point 1,0' '" + dir + "/two.png'"));
    const std::vector<uint8_t> two = readFile(dir + "/two.png");
    factory.add("kept", "png", two);
    factory.add("card", "png", two);
    factory.add("broken", "png", {0x89, 'P', 'N', 'G'});
    factory.lasting = {"kept", "broken"};
    auto provider = [](const char* name) {
        return TUIFRef<CUIFLoadableBitmapProvider>(new CUIFLoadableBitmapProvider(name, nullptr));
    };
    const size_t keptBefore = CUIFLoadableBitmapProvider::getDecodedCount();

    auto first = provider("kept");
    first->setTransparentColor(255, 255, 255);
    ASSERT_NE(first->getBitmap(), nullptr);
    auto second = provider("kept");
    const PegBitmap* copy = second->getBitmap();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(factory.opens["kept"], 1);
    EXPECT_NE(copy->pixels, first->getBitmap()->pixels);
    EXPECT_TRUE(first->getBitmap()->isTransparent());
    EXPECT_EQ(first->getBitmap()->transparentColor, 0xFFFFu);
    EXPECT_FALSE(copy->isTransparent());
    first.reset(nullptr);
    EXPECT_EQ(pixelsOf(*second->getBitmap()), (std::vector<uint16_t>{0x07E0, 0xF800}));

    for (const char* name : {"card", "broken"})
    {
        provider(name)->getBitmap();
        provider(name)->getBitmap();
        EXPECT_EQ(factory.opens[name], 2) << name;
    }
    EXPECT_EQ(CUIFLoadableBitmapProvider::getDecodedCount(), keptBefore + 1);

    CUIFLoadableBitmapProvider::unloadAll();
    EXPECT_EQ(CUIFLoadableBitmapProvider::getDecodedCount(), 0u);
    EXPECT_EQ(pixelsOf(*second->getBitmap()), (std::vector<uint16_t>{0x07E0, 0xF800}));
    EXPECT_EQ(factory.opens["kept"], 2);
    {
        FakeFactory other;
        EXPECT_EQ(CUIFLoadableBitmapProvider::getDecodedCount(), 0u);
        EXPECT_EQ(provider("kept")->getBitmap(), nullptr);
    }
}

// Providers leave the registry from its front, middle and end in any order: unloadAll still
// reaches every live one, and the count follows.
TEST(CUIFLoadableBitmapProvider, UnloadAllReachesEveryProviderLeftAfterOthersWent)
{
    FakeFactory factory;
    const std::string dir = tempDir();
    ASSERT_TRUE(run("convert -size 1x1 xc:lime '" + dir + "/lime.bmp'"));
    const std::vector<uint8_t> lime = readFile(dir + "/lime.bmp");
    const char* const names[] = {"p0", "p1", "p2", "p3", "p4"};
    for (const char* name : names)
        factory.add(name, "bmp", lime);
    const size_t before = CUIFLoadableBitmapProvider::getRegisteredCount();
    struct Case
    {
        std::vector<int> dropped; // in this order
    } cases[] = {{{0}}, {{4}}, {{2}}, {{0, 4}}, {{1, 3, 2}}, {{4, 3, 2, 1, 0}}, {{2, 0, 4, 1}}};
    for (const Case& c : cases)
    {
        std::vector<TUIFRef<CUIFLoadableBitmapProvider>> providers(std::size(names));
        for (size_t i = 0; i < std::size(names); ++i)
            providers[i].reset(new CUIFLoadableBitmapProvider(names[i], nullptr));
        for (auto& provider : providers)
            ASSERT_NE(provider->getBitmap(), nullptr);
        for (int i : c.dropped)
            providers[static_cast<size_t>(i)].reset(nullptr);
        EXPECT_EQ(CUIFLoadableBitmapProvider::getRegisteredCount(),
                  before + std::size(names) - c.dropped.size());
        factory.opens.clear();
        CUIFLoadableBitmapProvider::unloadAll();
        for (auto& provider : providers)
            if (provider)
                provider->getBitmap();
        for (size_t i = 0; i < std::size(names); ++i)
            EXPECT_EQ(factory.opens[names[i]], providers[i] ? 1 : 0) << names[i];
        providers.clear();
        EXPECT_EQ(CUIFLoadableBitmapProvider::getRegisteredCount(), before);
    }
}

TEST(CUIFColorBitmapProvider, DrawsAFramedRectangleInPlaceOfAPicture)
{
    L16Screen screen(PegRect(0, 0, 19, 19));
    PegThing::setScreen(&screen);
    {
        PegThing thing(PegRect(0, 0, 19, 19));
        thing.setStatusFlags(PegStatus::Visible);
        TUIFRef<CUIFColorBitmapProvider> p(
            new CUIFColorBitmapProvider(CUIFColor(0x07E0), CUIFColor(0xF800), CUIFPlacement()));
        p->setSize(4, 6);
        thing.beginDraw();
        p->draw(&thing, CUIFPlacement(), 0, thing.mClient, nullptr);
        thing.endDraw();
        // Centred: columns 8 to 11, rows 7 to 12.
        EXPECT_EQ(screen.getPixel(8, 7), 0xF800);
        EXPECT_EQ(screen.getPixel(9, 8), 0x07E0);
        EXPECT_EQ(screen.getPixel(11, 12), 0xF800);
        EXPECT_EQ(screen.getPixel(7, 7), 0);
    }
    PegThing::setScreen(nullptr);
}

TEST(CUIFStreamedBitmapProvider, FrameTimerWaitsWholeTicksOfItsDelay)
{
    KitTicks kit;
    struct Case
    {
        int ms;
        int ticks;
    } cases[] = {{0, 1}, {50, 1}, {51, 2}, {120, 3}};
    for (const Case& c : cases)
    {
        CUIFStreamedBitmapProvider::CAnimation a(nullptr);
        a.setDelay(c.ms);
        int ticks = 0;
        while (kit.queue.timerCount() > 0 && ticks < 10)
        {
            kit.queue.timerTick();
            ++ticks;
        }
        EXPECT_EQ(ticks, c.ticks) << c.ms;
        PegMessage msg;
        while (kit.queue.pop(msg))
        {
        }
    }
}

namespace bitmapstest
{

// An animated GIF of frames cycling red, lime and blue, written by giflib (ImageMagick is slow
// to write many frames).
void writeGif(const std::string& path, int frames, int width, int delayCs, int disposal = 0)
{
    int error = 0;
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
    ASSERT_NE(gif, nullptr);
    GifColorType colours[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 0, 0}};
    ColorMapObject* map = GifMakeMapObject(4, colours);
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, width, 6, 2, 0, map);
    std::vector<GifPixelType> line(static_cast<size_t>(width));
    for (int f = 0; f < frames; ++f)
    {
        GraphicsControlBlock gcb{};
        gcb.DelayTime = delayCs;
        gcb.DisposalMode = disposal;
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        GifByteType ext[4];
        EGifGCBToExtension(&gcb, ext);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext);
        EGifPutImageDesc(gif, 0, 0, width, 6, false, nullptr);
        std::fill(line.begin(), line.end(), static_cast<GifPixelType>(f % 3));
        for (int y = 0; y < 6; ++y)
            EGifPutLine(gif, line.data(), width);
    }
    GifFreeMapObject(map);
    EGifCloseFile(gif, &error);
}

// An animation served by name with its signs (2 x 2 black squares).
struct AnimationScene
{
    AnimationScene(int frames, int width, int delayCs, bool byMagick, int disposal = 0)
    {
        const std::string dir = tempDir();
        path = dir + "/anim" + std::to_string(frames) + ".gif";
        if (byMagick)
        {
            std::string command =
                "convert -size " + std::to_string(width) + "x6 -delay " + std::to_string(delayCs);
            const char* colours[] = {"red", "lime", "blue"};
            for (int i = 0; i < frames; ++i)
                command += std::string(" xc:") + colours[i % 3];
            EXPECT_TRUE(run(command + " '" + path + "'"));
        }
        else
            writeGif(path, frames, width, delayCs, disposal);
        EXPECT_TRUE(run("convert -size 2x2 xc:black '" + dir + "/sign.bmp'"));
        const auto sign = readFile(dir + "/sign.bmp");
        for (const char* name : {"hourglass_small", "pause_movie", "play_movie"})
            factory.add(name, "bmp", sign);
        factory.add("anim", "gif", readFile(path));
        provider = new CUIFLoadableBitmapProvider("anim", nullptr);
    }
    std::string path;
    FakeFactory factory;
    KitTicks kit;
    TUIFRef<CUIFLoadableBitmapProvider> provider;
};

} // namespace bitmapstest

TEST(CUIFStreamedBitmapProvider, AnimatedGifDecodesInTwoStepsAndPlaysItsDelays)
{
    AnimationScene scene(3, 8, 12, true);
    ASSERT_TRUE(run("identify -format '%T ' '" + scene.path + "' > '" + scene.path + ".t'"));
    const auto t = readFile(scene.path + ".t");
    EXPECT_EQ(std::string(t.begin(), t.end()), "12 12 12 ");
    CUIFLoadableBitmapProvider& p = *scene.provider;

    // First use: two images, the first shown with the busy sign in its middle.
    PegBitmap* canvas = p.getBitmap();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(p.isAnimated());
    EXPECT_EQ(p.getFrameCount(), 2);
    EXPECT_EQ(canvas->pixel16(0, 0), 0xF800);
    EXPECT_EQ(canvas->pixel16(3, 2), 0x0000);

    // The first 50 ms tick asks for everything: the provider unloads and the repaint decodes
    // all frames, without the busy sign.
    Repaint widget;
    widget.registerProvider(&p);
    EXPECT_TRUE(p.isRunning());
    scene.kit.tick();
    EXPECT_EQ(widget.count, 1);
    EXPECT_FALSE(p.isRunning());
    EXPECT_FALSE(IUIFBitmapCB::isRegisteredProvider(&p));
    canvas = p.getBitmap();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(p.hasAllFrames());
    EXPECT_EQ(p.getFrameCount(), 3);
    EXPECT_EQ(p.getFrame(1).delay, 120);
    EXPECT_EQ(canvas->pixel16(3, 2), 0xF800);

    // From now on each frame waits its own delay: 120 ms is three ticks.
    widget.registerProvider(&p);
    scene.kit.tick(2);
    EXPECT_EQ(p.getFrameIndex(), 0);
    scene.kit.tick();
    EXPECT_EQ(p.getFrameIndex(), 1);
    EXPECT_EQ(widget.count, 2);
    EXPECT_EQ(p.getBitmap()->pixel16(0, 0), 0x07E0);

    // A tick with nobody registered stops the animation.
    widget.unregister(nullptr);
    scene.kit.tick(3);
    EXPECT_FALSE(p.isRunning());
    EXPECT_EQ(p.getFrameIndex(), 2);
}

TEST(CUIFStreamedBitmapProvider, SeekCarriesFractionsAndTapResumes)
{
    AnimationScene scene(20, 130, 5, false);
    CUIFLoadableBitmapProvider& p = *scene.provider;
    Repaint widget;
    p.getBitmap();
    widget.registerProvider(&p);
    scene.kit.tick(); // full decode
    p.getBitmap();
    ASSERT_EQ(p.getFrameCount(), 20);
    widget.registerProvider(&p);
    ASSERT_TRUE(p.isRunning());

    CUIFStreamedBitmapProvider::setSeekCarry(0.0f);
    p.seekAnimation(&widget, true, 10); // 20 * 10 / 169 = 1.18
    EXPECT_FALSE(p.isRunning());
    EXPECT_EQ(p.getFrameIndex(), 1);
    EXPECT_NEAR(CUIFStreamedBitmapProvider::getSeekCarry(), 0.18f, 0.01f);
    p.seekAnimation(&widget, true, 10);
    EXPECT_EQ(p.getFrameIndex(), 2);
    EXPECT_NEAR(CUIFStreamedBitmapProvider::getSeekCarry(), 0.37f, 0.01f);

    p.seekAnimation(&widget, false, 100); // beyond the end: the last frame
    EXPECT_EQ(p.getFrameIndex(), 19);
    p.seekAnimation(&widget, false, 4); // below: redrawn from frame 0
    EXPECT_EQ(p.getFrameIndex(), 4);
    EXPECT_EQ(p.getBitmap()->pixel16(0, 0), 0x07E0); // frame 4 is lime

    // A tap resumes after 600 ms (12 ticks); another pauses.
    p.toggleAnimation(&widget);
    EXPECT_TRUE(p.isRunning());
    scene.kit.tick(11);
    EXPECT_EQ(p.getFrameIndex(), 4);
    scene.kit.tick();
    EXPECT_EQ(p.getFrameIndex(), 5);
    p.toggleAnimation(&widget);
    EXPECT_FALSE(p.isRunning());
}

TEST(CUIFStreamedBitmapProvider, StillGifsAreNoAnimation)
{
    const std::string dir = tempDir();
    ASSERT_TRUE(run("convert -size 3x3 xc:red '" + dir + "/one.gif'"));
    CUIFStreamedBitmapProvider p;
    ASSERT_TRUE(p.loadFromReader(new MemReader(readFile(dir + "/one.gif"), "gif")));
    EXPECT_FALSE(p.isAnimated());
    EXPECT_EQ(p.getBitmap()->pixel16(1, 1), 0xF800);
}

TEST(CUIFStreamedBitmapProvider, FramesThatRestoreToBackgroundAreComposedAtEachDrawing)
{
    AnimationScene scene(3, 4, 0, false, 2);
    CUIFLoadableBitmapProvider& p = *scene.provider;
    Repaint widget;
    p.getBitmap();
    widget.registerProvider(&p);
    scene.kit.tick();
    PegBitmap* frame = p.getBitmap(); // no canvas: the current frame itself
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->bitsPerPixel, 8);
    widget.registerProvider(&p);
    scene.kit.tick();
    EXPECT_EQ(p.getFrameIndex(), 1);

    L16Screen screen(PegRect(0, 0, 9, 9));
    PegThing::setScreen(&screen);
    {
        PegThing thing(PegRect(0, 0, 9, 9));
        thing.setStatusFlags(PegStatus::Visible);
        thing.beginDraw();
        p.draw(&thing, CUIFPlacement(), 0, PegRect(0, 0, 3, 5), nullptr);
        thing.endDraw();
        EXPECT_EQ(screen.getPixel(0, 0), 0x07E0); // frame 1, lime
        EXPECT_EQ(screen.getPixel(4, 0), 0);
    }
    PegThing::setScreen(nullptr);

    // A tap stops it; stopped without a canvas, taps and drags only tell the widgets.
    p.toggleAnimation(&widget);
    EXPECT_FALSE(p.isRunning());
    const int told = widget.count;
    p.toggleAnimation(&widget);
    p.seekAnimation(&widget, false, 2);
    EXPECT_FALSE(p.isRunning());
    EXPECT_EQ(p.getFrameIndex(), 1);
    EXPECT_EQ(widget.count, told + 2);
}
