// The combined design model drawing its designs into a 200 x 140 panel at (20, 30)-(219, 169) of
// the in-memory 320 x 240 screen (a grey ground, 0x8410, drawn first), its kept drawings and
// their bitmap pool, the shading pause on the virtual clock, and thumbnails.
//
// Unless a test says otherwise the transform maps design units 1 : 1 with the design point
// (0, 0) on the panel's lower left pixel (20, 169): x -> x + 20, y -> 169 - y (y points up in a
// design, down on the screen). Scaled transforms keep that centre: x -> x * n / d + 20,
// y -> 169 - y * n / d (truncated toward zero).
//
// Colours (RGB565 = (red >> 3) << 11 | (green >> 2) << 5 | blue >> 3):
//   red thread 200, 0, 0       -> 0xC800
//   blue thread 0, 0, 200      -> 0x0019
//   inactive grey 187, 187, 187 -> 23 << 11 | 46 << 5 | 23 = 0xBDD7
//   a thread of 255, 255, 191 (sum 701) is drawn 221, 221, 255 -> 27 << 11 | 55 << 5 | 31 = 0xDEFF
//   a thread of 255, 255, 190 (sum 700) keeps its colour       -> 31 << 11 | 63 << 5 | 23 = 0xFFF7
//   thread-cut circles are filled 0xB800; a kept bitmap starts white, 0xFFFF.
#include "ui_embroidery/tests/EbyDesignTestSupport.h"

#include "embroidery/UEPExp/CStitchCoord.h"
#include "embroidery/UEPExp/CStopLayer.h"
#include "embroidery/UEPI/IStopLayer.h"
#include "embroidery/UEPI/IThreadData.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/EParameterId.h"
#include "persistence/PCC/CCatalogEntry.h"
#include "platform/peg/PegImageConvert.h"
#include "platform/peg/tests/PegTestSupport.h"
#include "serialisation/BTI/CByteArray.h"
#include "ui_embroidery/UICEby/CDrawingBitmapPool.h"
#include "ui_embroidery/UICEby/CStitchLineQueue.h"
#include "ui_embroidery/UICEby/CStitchRaster.h"
#include "ui_framework/UIF/CUIFBitmapDrawer.h"
#include "ui_framework/UIF/CUIFColor.h"
#include "ui_framework/UIF/CUIFStreamedBitmapProvider.h"
#include "ui_framework/tests/GoldenPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace ebydrawing
{

using Design = UICEby::CUICEbyCombinedDesign;
using UICEby::CDrawingBitmapPool;
using UICEby::CHoopViewTransform;

const char* const kGoldenFolder = "ui_embroidery/tests/golden";
constexpr uint16_t kGround = 0x8410;
constexpr uint16_t kWhite = 0xFFFF;
constexpr uint16_t kRed = 0xC800;
constexpr uint16_t kBlue = 0x0019;
constexpr uint16_t kGrey = 0xBDD7;
constexpr uint16_t kThreadCutFill = 0xB800;

// The panel's lower left pixel is the design point (0, 0); n / d pixels a design unit.
CHoopViewTransform scaled(int n = 1, int d = 1)
{
    CHoopViewTransform t;
    t.setNumeratorX(n);
    t.setNumeratorY(n);
    t.setDenominatorX(d);
    t.setDenominatorY(d);
    t.setScreenCentreX(20);
    t.setScreenCentreY(169);
    return t;
}

// The same scale with the design point (0, 0) at the lower left pixel of a 200x140 widget.
CHoopViewTransform widgetLocal(CHoopViewTransform t)
{
    t.setScreenCentreX(0);
    t.setScreenCentreY(139);
    return t;
}

// A white 200x140 panel for the reference drawing and one for the drawing compared with it.
void whitePanels(PegOwnedBitmap& expected, PegOwnedBitmap& drawn)
{
    for (PegOwnedBitmap* b : {&expected, &drawn})
    {
        b->allocate(200, 140, 16, 0);
        std::fill_n(b->pixels16(), 200 * 140, kWhite);
    }
}

// A hand-made stop layer: stitches (x, y), the thread cut after those marked, in one colour.
struct SStitch
{
    float x;
    float y;
    bool cut = false;
};
std::unique_ptr<UEPExp::CStopLayer> handLayer(const std::vector<SStitch>& stitches, int red,
                                              int green, int blue)
{
    auto layer = std::make_unique<UEPExp::CStopLayer>();
    layer->setColor3(static_cast<unsigned char>(red));
    layer->setColor2(static_cast<unsigned char>(green));
    layer->setColor1(static_cast<unsigned char>(blue));
    UEPExp::CStitchCoord* last = nullptr;
    for (const SStitch& s : stitches)
    {
        auto* node = new UEPExp::CStitchCoord(s.x, s.y);
        node->setThreadCut(s.cut);
        if (last == nullptr)
            layer->setFirstNode(node);
        else
            last->next = node;
        last = node;
    }
    return layer;
}

class EbyDesignDrawing : public ebytest::CCombinedDesignFixture
{
protected:
    void SetUp() override
    {
        kit = std::make_unique<PegKit>();
        CCombinedDesignFixture::SetUp();
    }
    void TearDown() override
    {
        CCombinedDesignFixture::TearDown();
        kit.reset();
    }

    // The grey ground, then what fn draws through the panel, in one drawing session.
    void paint(const std::function<void(Design&, PegThing*)>& fn)
    {
        onDesign([&](Design& d) {
            screen.beginDraw();
            screen.drawRectangle(PegRect(0, 0, 319, 239), PegColor(kGround, kGround), 0);
            panel.beginDraw();
            fn(d, &panel);
            panel.endDraw();
            screen.endDraw();
        });
    }
    uint16_t at(int x, int y) { return kit->screen.getPixel(x, y); }
    std::vector<uint16_t> pixels()
    {
        std::vector<uint16_t> all;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x)
                all.push_back(kit->screen.getPixel(x, y));
        return all;
    }
    // Sets the thread colour of stop layer i of the combined design.
    void colour(int layer, int red, int green, int blue)
    {
        onUIThread([&] {
            UEPI::IThreadData* thread =
                combined().getStopLayer(static_cast<unsigned short>(layer))->getThreadData();
            thread->setColor3(static_cast<unsigned char>(red));
            thread->setColor2(static_cast<unsigned char>(green));
            thread->setColor1(static_cast<unsigned char>(blue));
        });
    }
    // Design 0: a row of stitches at y 70 from x 20 to 180, 4 apart (pixel row 99, x 40 to 200);
    // design 1: a column at x 100 from y 10 to 130 (pixel column 120, y 159 to 39). They cross at
    // pixel (120, 99).
    void addRowAndColumn(bool column)
    {
        ebytest::Nodes row;
        for (int x = 20; x <= 180; x += 4)
            row.emplace_back(static_cast<float>(x), 70.0f, 0);
        addStitches(row);
        colour(0, 200, 0, 0);
        if (!column)
            return;
        ebytest::Nodes columnNodes;
        for (int y = 10; y <= 130; y += 4)
            columnNodes.emplace_back(100.0f, static_cast<float>(y), 0);
        addStitches(columnNodes);
        colour(1, 0, 0, 200);
    }

    std::unique_ptr<PegKit> kit;
    PegThing screen{PegRect(0, 0, 319, 239)};
    PegThing panel{PegRect(20, 30, 219, 169)};
};

// Each row on a fresh model: the designs, what the user chose, plain or not, and the pixel of
// the row (60, 99), of the column (120, 139) and where they cross (120, 99), which belongs to the
// block drawn last.
TEST_F(EbyDesignDrawing, SelectedDesignOrCurrentBlockIsColouredAndOnTopTheRestGrey)
{
    struct SCase
    {
        const char* name;
        bool column;
        std::function<void(Design&)> choose;
        bool plain;
        uint16_t row, column_, crossing;
    };
    const SCase cases[] = {
        {"one design, none selected", false, {}, false, kRed, kGround, kRed},
        {"one design selected", false, [](Design& d) { d.selectDesign(0); }, false, kRed, kGround,
         kRed},
        {"two designs, none selected", true, {}, false, kRed, kBlue, kBlue},
        {"two designs, design 0 selected", true, [](Design& d) { d.selectDesign(0); }, false, kRed,
         kGrey, kRed},
        {"two designs, design 1 selected", true, [](Design& d) { d.selectDesign(1); }, false, kGrey,
         kBlue, kBlue},
        {"stop-layer mode on block 0", true,
         [](Design& d) {
             d.selectStopLayer(0);
             d.setStopLayerMode(true);
         },
         false, kRed, kGrey, kRed},
        {"plain", true, {}, true, kGrey, kGrey, kGrey},
        {"plain with design 1 selected", true, [](Design& d) { d.selectDesign(1); }, true, kGrey,
         kGrey, kGrey},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        renew();
        addRowAndColumn(c.column);
        if (c.choose)
            onDesign(c.choose);
        paint([&](Design& d, PegThing* w) { d.draw(w, scaled(), false, c.plain, true); });
        EXPECT_EQ(at(60, 99), c.row);
        EXPECT_EQ(at(120, 139), c.column_);
        EXPECT_EQ(at(120, 99), c.crossing);
        EXPECT_EQ(at(60, 100), kGround) << "one pixel wide, without shading";
    }
}

TEST_F(EbyDesignDrawing, AThreadTooLightForTheHoopIsDrawnLightBlue)
{
    addRowAndColumn(false);
    colour(0, 255, 255, 191);
    paint([](Design& d, PegThing* w) { d.draw(w, scaled(), false, false, true); });
    EXPECT_EQ(at(60, 99), 0xDEFF);
    colour(0, 255, 255, 190);
    paint([](Design& d, PegThing* w) { d.draw(w, scaled(), false, false, true); });
    EXPECT_EQ(at(60, 99), 0xFFF7);
}

// Straight onto the screen, 1 : 1 unless said:
// - a cut after (40, 100): the line (20..40, row 69) drawn, none into (60, 100), then (60..80);
// - (20, 80) and (21, 80) lie on neighbouring pixels (40 and 41, row 89): no line at all; with
//   (30, 80) following, the line runs from the last drawn point (40, 89) to (50, 89);
// - dots of radius 2 at the stitches and circles of radius 4 at a cut show from
//   mapX(5) - mapX(1) >= 5 on: at 2 : 1 the stitches (10, 20), (20, 20) with a cut and (30, 20)
//   lie at (40, 129), (60, 129), (80, 129); at 1 : 1 (mapX(5) - mapX(1) = 4) there are none.
TEST_F(EbyDesignDrawing, StitchLinesSkipThreadCutsAndTinyStepsAndDotsShowOnlyWhenZoomedIn)
{
    const auto cut = handLayer({{20, 100}, {40, 100, true}, {60, 100}, {80, 100}}, 200, 0, 0);
    const auto tiny = handLayer({{20, 80}, {21, 80}}, 200, 0, 0);
    const auto joined = handLayer({{20, 60}, {21, 60}, {30, 60}}, 200, 0, 0);
    const auto dotted = handLayer({{10, 20}, {20, 20, true}, {30, 20}}, 200, 0, 0);
    paint([&](Design& d, PegThing* w) {
        d.drawStopLayer(w, scaled(), cut.get(), true, nullptr);
        d.drawStopLayer(w, scaled(), tiny.get(), true, nullptr);
        d.drawStopLayer(w, scaled(), joined.get(), true, nullptr);
        d.drawStopLayer(w, scaled(2), dotted.get(), true, nullptr);
    });
    EXPECT_EQ(at(50, 69), kRed);
    EXPECT_EQ(at(70, 69), kGround) << "no line into the stitch after the cut";
    EXPECT_EQ(at(90, 69), kRed);
    EXPECT_EQ(at(40, 89), kGround);
    EXPECT_EQ(at(41, 89), kGround);
    EXPECT_EQ(at(40, 109), kRed) << "joined from the last drawn point";
    EXPECT_EQ(at(50, 109), kRed);
    EXPECT_EQ(at(40, 127), kRed) << "the dot's top";
    EXPECT_EQ(at(40, 126), kGround);
    EXPECT_EQ(at(60, 126), kThreadCutFill);
    EXPECT_EQ(at(60, 124), kGround);

    paint(
        [&](Design& d, PegThing* w) { d.drawStopLayer(w, scaled(), dotted.get(), true, nullptr); });
    EXPECT_EQ(at(40, 149), kRed) << "the cut stitch (20, 20) at 1 : 1";
    EXPECT_EQ(at(40, 147), kGround) << "no dot";
    EXPECT_EQ(at(40, 146), kGround) << "no circle";
}

// Kept drawings are shaded (a second line one pixel below a row of stitches) only when 9 units
// span 3 pixels: at 1 : 3 mapX(10) - mapX(1) = 3, at 1 : 4 it is 2. A row at y 300 from x 30 to
// 570, 12 apart, lies on pixel row 69 at 1 : 3 and on row 94 at 1 : 4. Without the artistic view
// nothing is shaded.
TEST_F(EbyDesignDrawing, KeptDrawingsAreShadedOnlyWhenTheZoomShowsIt)
{
    ebytest::Nodes row;
    for (int x = 30; x <= 570; x += 12)
        row.emplace_back(static_cast<float>(x), 300.0f, 0);
    addStitches(row);
    colour(0, 200, 0, 0);
    paint([](Design& d, PegThing* w) { d.draw(w, scaled(1, 3), true, false, false); });
    EXPECT_NE(at(100, 69), kWhite);
    EXPECT_NE(at(100, 70), kWhite) << "the shading line below";
    EXPECT_EQ(at(100, 72), kWhite) << "the bitmap's white ground";
    paint([](Design& d, PegThing* w) { d.draw(w, scaled(1, 4), true, false, false); });
    EXPECT_EQ(at(100, 94), kRed);
    EXPECT_EQ(at(100, 95), kWhite);
    onDesign([](Design& d) { d.setArtisticView(false); });
    paint([](Design& d, PegThing* w) { d.draw(w, scaled(1, 3), true, false, false); });
    EXPECT_EQ(at(100, 69), kRed);
    EXPECT_EQ(at(100, 70), kWhite);
}

// A kept drawing is put back while the widget's size and the transform are the same, without a
// walk over the designs; another transform draws anew; a change of the designs drops them all.
TEST_F(EbyDesignDrawing, KeptDrawingsAreReusedForTheSameViewAndDroppedOnAChange)
{
    addRowAndColumn(true);
    auto drawAndCount = [&](const CHoopViewTransform& t) {
        const int before = manager->combined.designWalks;
        paint([&](Design& d, PegThing* w) { d.draw(w, t, true, false, true); });
        return manager->combined.designWalks - before;
    };
    auto kept = [&] {
        size_t n = 0;
        onDesign([&](Design& d) { n = d.getCachedDrawingCount(); });
        return n;
    };
    EXPECT_GT(drawAndCount(scaled()), 0);
    const std::vector<uint16_t> first = pixels();
    EXPECT_EQ(kept(), 1u);
    EXPECT_EQ(drawAndCount(scaled()), 0) << "only put back";
    EXPECT_EQ(pixels(), first);
    EXPECT_GT(drawAndCount(scaled(2)), 0);
    EXPECT_EQ(kept(), 2u);
    onDesign([](Design& d) { d.notifyDesignChanged(false); });
    EXPECT_EQ(kept(), 0u);
    EXPECT_GT(drawAndCount(scaled()), 0);
    EXPECT_EQ(pixels(), first);
}

// A hoop view panned 100 times makes 100 transforms: at most four drawings and their bitmaps are
// kept, the oldest given back first.
TEST_F(EbyDesignDrawing, PanningKeepsAtMostFourDrawings)
{
    addRowAndColumn(true);
    const CDrawingBitmapPool& pool = CDrawingBitmapPool::getInstance();
    size_t most = 0;
    size_t mostOut = 0;
    for (int step = 0; step < 100; ++step)
    {
        CHoopViewTransform t = scaled(2);
        t.setScreenCentreX(20 - step);
        paint([&](Design& d, PegThing* w) {
            d.draw(w, t, true, false, true);
            most = std::max(most, d.getCachedDrawingCount());
            mostOut = std::max(mostOut, pool.getOutstanding());
        });
    }
    EXPECT_EQ(most, Design::kMaxCachedDrawings);
    EXPECT_EQ(mostOut, Design::kMaxCachedDrawings);
    onDesign([](Design& d) { d.dropCachedDrawings(); });
    EXPECT_EQ(pool.getOutstanding(), 0u);
    EXPECT_TRUE(pool.isSlotFree());
}

// The pool's one slot: its bitmap comes back white at the same size; one asked for while it is
// out, or of another size, is the screen's and is deleted when given back (AddressSanitizer sees
// a leak or a double delete).
TEST_F(EbyDesignDrawing, ThePoolHandsBackItsOwnBitmapAtTheSameSizeAndDeletesOthers)
{
    onUIThread([&] {
        CDrawingBitmapPool& pool = CDrawingBitmapPool::getInstance();
        PegThing small(PegRect(0, 0, 9, 4));
        PegOwnedBitmap* first = pool.acquire(&panel);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->bitmap.width, 200);
        EXPECT_EQ(first->bitmap.height, 140);
        EXPECT_EQ(first->pixels16()[0], kWhite);
        EXPECT_EQ(pool.getStored(), first);
        first->pixels16()[0] = 0x1234;
        PegOwnedBitmap* other = pool.acquire(&panel);
        EXPECT_NE(other, first) << "the slot is busy";
        pool.release(other);
        pool.release(first);
        EXPECT_TRUE(pool.isSlotFree());
        PegOwnedBitmap* again = pool.acquire(&panel);
        EXPECT_EQ(again, first);
        EXPECT_EQ(again->pixels16()[0], kWhite) << "whitened anew";
        pool.release(again);
        PegOwnedBitmap* resized = pool.acquire(&small);
        EXPECT_EQ(pool.getStored(), resized) << "stored in place of the free one";
        EXPECT_EQ(resized->bitmap.width, 10);
        pool.release(resized);
        pool.release(nullptr);
        EXPECT_EQ(pool.getOutstanding(), 0u);
    });
}

// Each step of a moving design (three moves, 300 ms apart) draws plainly; 700 ms after the last
// step the shading comes back and the kept (plain) drawings go.
TEST_F(EbyDesignDrawing, ShadingPausesWhileADesignMovesAndReturns700msAfterTheLastStep)
{
    addRowAndColumn(false);
    auto state = [&] {
        std::pair<bool, size_t> s;
        onDesign([&](Design& d) { s = {d.isArtisticView(), d.getCachedDrawingCount()}; });
        return s;
    };
    using State = std::pair<bool, size_t>;
    onDesign([](Design& d) { d.selectDesign(0); });
    for (int step = 0; step < 3; ++step)
    {
        onDesign([](Design& d) { d.applyTransformation(Design::eMoveX, 10, 0); });
        ASSERT_TRUE(OXF::stepMs(300));
        OXF::waitAllIdle();
        EXPECT_FALSE(state().first) << "step " << step;
    }
    paint([](Design& d, PegThing* w) { d.draw(w, scaled(), true, false, true); });
    EXPECT_EQ(state(), State(false, 1));
    ASSERT_TRUE(OXF::stepMs(390));
    OXF::waitAllIdle();
    EXPECT_EQ(state(), State(false, 1)) << "690 ms after the last step";
    ASSERT_TRUE(OXF::stepMs(10));
    OXF::waitAllIdle();
    EXPECT_EQ(state(), State(true, 0)) << "700 ms after the last step";
}

// The TAV_THUMBNAIL parameter's bytes.
std::string thumbnailBytes(const PARI::CParameterPtr& thumbnail)
{
    if (thumbnail.isNull())
        return {};
    BTI::CByteArray* array = thumbnail->getValue(PARI::TEMP, true)->getByteArray();
    return std::string(reinterpret_cast<const char*>(array->getData()), array->getSize());
}

// The pixels a streamed bitmap provider decodes from a raw thumbnail stream.
std::vector<uint16_t> decodeRaw(const std::string& bytes, int& width, int& height)
{
    UIF::CUIFStreamedBitmapProvider provider;
    provider.setData(reinterpret_cast<const uint8_t*>(bytes.data()),
                     static_cast<int32_t>(bytes.size()));
    PegBitmap* bitmap = provider.getBitmap();
    width = height = 0;
    std::vector<uint16_t> out;
    if (bitmap == nullptr)
        return out;
    width = bitmap->width;
    height = bitmap->height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out.push_back(bitmap->pixel16(x, y));
    return out;
}

// ImageMagick's reading of a BMP stream (its three tag bytes "bmp" cut off): width, height and
// the pixels brought back to RGB565.
std::vector<uint16_t> decodeBmpWithImageMagick(const std::string& bytes, int& width, int& height)
{
    const auto file = std::filesystem::temp_directory_path() /
                      ("t52-thumbnail-" + std::to_string(::getpid()) + ".bmp");
    EXPECT_EQ(bytes.substr(0, 3), "bmp");
    std::ofstream(file, std::ios::binary) << bytes.substr(3);
    std::vector<uint16_t> out;
    width = height = 0;
    FILE* p = ::popen(("convert '" + file.string() + "' -format '%w %h\\n' -write info:- " +
                       "-depth 8 rgb:- 2>/dev/null")
                          .c_str(),
                      "r");
    if (p == nullptr)
        return out;
    if (std::fscanf(p, "%d %d\n", &width, &height) == 2)
    {
        unsigned char rgb[3];
        while (std::fread(rgb, 1, 3, p) == 3)
            out.push_back(
                static_cast<uint16_t>((rgb[0] >> 3) << 11 | (rgb[1] >> 2) << 5 | rgb[2] >> 3));
    }
    ::pclose(p);
    std::filesystem::remove(file);
    return out;
}

// Pixels that pass the test on red, green and blue (8 bits each).
size_t countPixels(const std::vector<uint16_t>& pixels,
                   const std::function<bool(int, int, int)>& test)
{
    return static_cast<size_t>(std::count_if(pixels.begin(), pixels.end(), [&](uint16_t v) {
        return test((v >> 11) << 3, ((v >> 5) & 0x3F) << 2, (v & 0x1F) << 3);
    }));
}
// Neutral greys darker than white come only from the finish's outline: the threads are red
// and blue.
bool hasOutlineGrey(const std::vector<uint16_t>& pixels)
{
    return countPixels(pixels, [](int r, int g, int b) {
               return r < 240 && std::abs(r - g) <= 8 && std::abs(g - b) <= 8;
           }) != 0;
}

// The row and the column, red and blue, as thumbnails: a size of 0 is 80 x 80 on the 320-pixel
// screen and 110 x 110 on a wider one; the BMP stream, as ImageMagick reads it, and the raw
// stream, as a streamed bitmap provider decodes it, hold the same picture: a white frame (the
// design is fitted into (1, 1)-(w - 2, h - 2)), the thread colours, and with the artistic view
// the grey outline.
TEST_F(EbyDesignDrawing, ThumbnailsHaveTheirSizeAWhiteFrameTheColoursAndTheOutline)
{
    addRowAndColumn(true);
    auto thumbnail = [&](bool asBmp, int side = 0) {
        std::string bytes;
        onDesign([&](Design& d) {
            PARI::CParameterPtr out;
            EXPECT_EQ(&d.createThumbnail(out, side, side, nullptr, asBmp), &out);
            ASSERT_FALSE(out.isNull());
            EXPECT_EQ(out->getId(), PARI::TAV_THUMBNAIL);
            bytes = thumbnailBytes(out);
        });
        return bytes;
    };
    int width = 0, height = 0;
    const std::vector<uint16_t> raw = decodeRaw(thumbnail(false), width, height);
    EXPECT_EQ(std::make_pair(width, height), std::make_pair(80, 80));
    const std::vector<uint16_t> bmp = decodeBmpWithImageMagick(thumbnail(true), width, height);
    EXPECT_EQ(std::make_pair(width, height), std::make_pair(80, 80));
    EXPECT_EQ(bmp, raw);
    ASSERT_EQ(raw.size(), 80u * 80u);
    for (int i = 0; i < 80; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(raw[static_cast<size_t>(i)], kWhite) << "top";
        EXPECT_EQ(raw[static_cast<size_t>(79 * 80 + i)], kWhite) << "bottom";
    }
    // Smoothing mixes every pixel with its neighbours: the threads show as reds and blues.
    EXPECT_NE(
        countPixels(raw, [](int r, int g, int b) { return r >= 150 && g <= 100 && b <= 100; }), 0u);
    EXPECT_NE(
        countPixels(raw, [](int r, int g, int b) { return b >= 150 && r <= 100 && g <= 100; }), 0u);
    EXPECT_TRUE(hasOutlineGrey(raw));

    onDesign([](Design& d) { d.setArtisticView(false); });
    const std::vector<uint16_t> plain = decodeRaw(thumbnail(false), width, height);
    EXPECT_FALSE(hasOutlineGrey(plain));
    decodeRaw(thumbnail(false, 33), width, height);
    EXPECT_EQ(std::make_pair(width, height), std::make_pair(33, 33));

    kit.reset();
    kit = std::make_unique<PegKit>(480, 272);
    decodeRaw(thumbnail(false), width, height);
    EXPECT_EQ(std::make_pair(width, height), std::make_pair(110, 110));
}

// A design file's thumbnail (a DST file from tools/designs/make_dst.py, as a card's catalog hands
// it over) is read into a combined design of its own: the designs in the hoop stay as they are
// and nobody is told. A file that gives no design has none.
TEST_F(EbyDesignDrawing, AFileThumbnailLeavesTheDesignsInTheHoopAlone)
{
    ebytest::STemporaryFolder folder;
    ebytest::writeDstMotifs(folder.path);
    const std::string star = UEPTest::readFile(folder.path / "Star.dst");
    ASSERT_FALSE(star.empty());
    addMotif("Heart.exp");
    onDesign([](Design& d) { d.selectDesign(0); });
    designCalls.take();
    onDesign([&](Design& d) {
        RcHandle<PCC::CCatalogEntry> entry(new PCC::CCatalogEntry("Star.dst", nullptr));
        RcHandle<SDDI::CDeviceCatalogReader> reader(new UEPTest::CBytesReader(star));
        PARI::CParameterPtr out;
        d.createFileThumbnail(out, reader, entry, 0, 0, false);
        int width = 0, height = 0;
        const std::vector<uint16_t> picture = decodeRaw(thumbnailBytes(out), width, height);
        EXPECT_EQ(std::make_pair(width, height), std::make_pair(80, 80));
        EXPECT_NE(
            std::count_if(picture.begin(), picture.end(), [](uint16_t v) { return v != kWhite; }),
            0);
        RcHandle<SDDI::CDeviceCatalogReader> unreadable(new UEPTest::CBytesReader("", false));
        d.createFileThumbnail(out, unreadable, entry, 0, 0, true);
        EXPECT_TRUE(out.isNull());
        EXPECT_EQ(d.getDesignCount(), 1);
        EXPECT_EQ(d.getSelectedDesignIndex(), 0);
        EXPECT_EQ(d.getStopLayerCount(), 2);
    });
    EXPECT_EQ(designCalls.take(), std::vector<std::string>{});
}

// The presentation model's bitmap provider has no picture: a widget showing the model gets the
// selected design drawn fitted into it. Design 0, the row (x 20 to 180 at y 70, 161 x 1 units),
// fills the panel's width: the width rules, scale 200 / 161, its centre (100, 70) onto the
// panel's centre (119, 99); x 20 and 180 map to 20 and 218. The column (design 1, grey) at x 100
// maps to pixel column 119 and reaches past the panel's top and bottom, where it is cut off.
TEST_F(EbyDesignDrawing, AWidgetShowingTheModelGetsTheSelectedDesignFittedIntoIt)
{
    addRowAndColumn(true);
    onDesign([](Design& d) { d.selectDesign(0); });
    paint([](Design& d, PegThing* w) {
        UIF::IUIFBitmapProvider* provider = d.getBitmapProvider();
        ASSERT_NE(provider, nullptr);
        EXPECT_EQ(provider->getBitmap(), nullptr);
        provider->drawMissing(w);
    });
    EXPECT_EQ(at(21, 99), kRed);
    EXPECT_EQ(at(217, 99), kRed);
    EXPECT_EQ(at(119, 99), kRed) << "the selected design on top";
    EXPECT_EQ(at(119, 50), kGrey);
    EXPECT_EQ(at(119, 28), kGround) << "outside the widget";
}

// Flower, the authored motif, in its threads Leaf, Rose and Sunflower, shaded and finished as
// the hoop view shows it: fitted into the panel (its stitches within (0, 0)-(650, 650) onto 140
// pixels of height), white around the stitches where the kept bitmap covers the panel.
TEST_F(EbyDesignDrawing, AShadedMotifInTheHoopView)
{
    addMotif("Flower.exp");
    colour(0, 0x30, 0x90, 0x30);
    colour(1, 0xE0, 0x50, 0x90);
    colour(2, 0xF8, 0xC8, 0x10);
    paint([](Design& d, PegThing* w) {
        UEPI::CRect r;
        d.getDesignRect(r, nullptr);
        CHoopViewTransform t;
        t.fitRect(r.left, r.top, r.right, r.bottom, 20, 30, 219, 169, true);
        d.draw(w, t, true, false, true);
    });
    goldenpicture::expectGoldenPicture(pixels().data(), "design_flower_shaded", kGoldenFolder);
}

// A kept drawing's shading passes run only where their colours lie; drawn block by block into a
// bitmap of unknown content, every pass looks at the whole bitmap. Both give the same pixels:
// the motif fitted, zoomed (lines cut at the bitmap's edges) and too small for shading, and
// hand-made blocks where a later block repeats an earlier one's colour elsewhere, crosses
// another, is black (its shades clamp to its own colour) or takes another block's shadow colour
// as its own, with jumps and thread cuts.
TEST_F(EbyDesignDrawing, KeptDrawingsShadeAsPassesOverTheWholeBitmapDo)
{
    auto blockByBlock = [&](const CHoopViewTransform& t) {
        PegOwnedBitmap bitmap;
        bitmap.allocate(200, 140, 16, 0);
        std::fill_n(bitmap.pixels16(), 200 * 140, kWhite);
        CHoopViewTransform local = t;
        local.setScreenCentreX(t.getScreenCentreX() - 20);
        local.setScreenCentreY(t.getScreenCentreY() - 30);
        onDesign([&](Design& d) {
            for (int i = 0; i < d.getStopLayerCount(); ++i)
                d.drawStopLayer(&panel, local,
                                combined().getStopLayer(static_cast<unsigned short>(i)), true,
                                &bitmap);
        });
        UIF::CUIFBitmapDrawer finish(&bitmap.bitmap);
        UIF::CUIFColor grey(120, 120, 120);
        int x1 = 1, x10 = 10, y = 0;
        local.apply(x1, y);
        local.apply(x10, y);
        if (std::abs(x10 - x1) >= 3)
            finish.outline(grey.getRGB565());
        grey.adjustBrightness(70);
        finish.outline(grey.getRGB565());
        finish.smooth();
        return std::vector<uint16_t>(bitmap.pixels16(), bitmap.pixels16() + 200 * 140);
    };
    auto kept = [&](const CHoopViewTransform& t) {
        onDesign([](Design& d) { d.dropCachedDrawings(); });
        paint([&](Design& d, PegThing* w) { d.draw(w, t, true, false, true); });
        std::vector<uint16_t> out;
        for (int y = 30; y <= 169; ++y)
            for (int x = 20; x <= 219; ++x)
                out.push_back(at(x, y));
        return out;
    };
    auto fitted = [&](int zoom, int panX, int panY) {
        CHoopViewTransform t;
        onDesign([&](Design& d) {
            UEPI::CRect r;
            d.getDesignRect(r, nullptr);
            t.fitRect(r.left, r.top, r.right, r.bottom, 20, 30, 219, 169, true);
        });
        t.setNumeratorX(t.getNumeratorX() * zoom);
        t.setNumeratorY(t.getNumeratorY() * zoom);
        t.setScreenCentreX(t.getScreenCentreX() + panX);
        t.setScreenCentreY(t.getScreenCentreY() + panY);
        return t;
    };
    auto expectSame = [&](const CHoopViewTransform& t, const char* what) {
        SCOPED_TRACE(what);
        const std::vector<uint16_t> reference = blockByBlock(t);
        EXPECT_NE(std::count(reference.begin(), reference.end(), kWhite), 200 * 140);
        EXPECT_EQ(kept(t), reference);
    };

    addMotif("Flower.exp");
    colour(0, 0x30, 0x90, 0x30);
    colour(1, 0xE0, 0x50, 0x90);
    colour(2, 0xF8, 0xC8, 0x10);
    expectSame(fitted(1, 0, 0), "motif fitted");
    expectSame(fitted(3, 40, -25), "motif zoomed and panned");
    expectSame(scaled(1, 8), "motif too small for shading");

    renew();
    // A zigzag band: rows 6 apart, stitches 14 apart, across x from x0 for width units.
    auto band = [](int x0, int y0, int width, int rows) {
        ebytest::Nodes nodes;
        for (int row = 0; row < rows; ++row)
            for (int x = 0; x <= width; x += 14)
                nodes.emplace_back(static_cast<float>(row % 2 == 0 ? x0 + x : x0 + width - x),
                                   static_cast<float>(y0 + row * 6 + (x / 14) % 2 * 3), 0);
        return nodes;
    };
    ebytest::Nodes first = band(10, 100, 80, 5);
    first.emplace_back(60.0f, 80.0f, 1);
    first.emplace_back(70.0f, 80.0f, 4);
    first.emplace_back(90.0f, 75.0f, 0);
    addStitches(first);
    addStitches(band(40, 60, 120, 9));
    addStitches(band(120, 10, 60, 4));
    addStitches(band(5, 5, 40, 3));
    addStitches(band(150, 90, 40, 6));
    onDesign([](Design& d) { d.selectDesign(-1); });
    colour(0, 200, 0, 0);
    colour(1, 0, 0, 200);
    colour(2, 200, 0, 0);
    colour(3, 0, 0, 0);
    // The colour of the red blocks' shade (made 50 darker) as a thread of its own.
    UIF::CUIFColor redShade(200, 0, 0);
    redShade.adjustBrightness(-50);
    int red = 0, green = 0, blue = 0;
    redShade.getRGB(red, green, blue);
    colour(4, red, green, blue);
    expectSame(scaled(), "hand-made blocks");
    expectSame(scaled(2), "hand-made blocks zoomed");
}

// A grey block of 700 stitches (more than one batch of the walk) swinging across x by a spread
// of 900 or 9000 units: the walk maps the nodes through its axis tables, or, when the range is
// wider than a table holds, one by one. Every stitch moves far, so each is a line from the last
// one's pixel, at the transform's apply of both.
TEST_F(EbyDesignDrawing, WideAndNarrowBlocksDrawTheirLinesAtTheMappedPoints)
{
    struct SCase
    {
        int spread;
        int divisor;
        int yStep;
    };
    for (const SCase c : {SCase{900, 5, 1}, SCase{9000, 50, 2}})
    {
        SCOPED_TRACE(c.spread);
        renew();
        ebytest::Nodes nodes;
        for (int i = 0; i < 700; ++i)
            nodes.emplace_back(static_cast<float>((i % 2 != 0 ? c.spread : 0) + i % 7),
                               static_cast<float>(i * c.yStep), 0);
        addStitches(nodes);
        // Widget-relative: x -> x / divisor, y -> 139 - y / divisor.
        const CHoopViewTransform local = widgetLocal(scaled(1, c.divisor));
        PegOwnedBitmap expected, drawn;
        whitePanels(expected, drawn);
        UICEby::CStitchRaster reference(expected.bitmap);
        for (size_t i = 1; i < nodes.size(); ++i)
        {
            int x0 = static_cast<int>(std::get<0>(nodes[i - 1])),
                y0 = static_cast<int>(std::get<1>(nodes[i - 1]));
            int x1 = static_cast<int>(std::get<0>(nodes[i])),
                y1 = static_cast<int>(std::get<1>(nodes[i]));
            local.apply(x0, y0);
            local.apply(x1, y1);
            reference.line(x0, y0, x1, y1, kGrey);
        }
        onDesign([&](Design& d) {
            d.drawStopLayer(&panel, local, combined().getStopLayer(0), false, &drawn);
        });
        const std::vector<uint16_t> want(expected.pixels16(), expected.pixels16() + 200 * 140);
        const std::vector<uint16_t> got(drawn.pixels16(), drawn.pixels16() + 200 * 140);
        EXPECT_GT(std::count(want.begin(), want.end(), kGrey), 1000);
        EXPECT_EQ(got, want);
    }
}

// A grey block of 40,000 nodes into a kept bitmap against the rules taken node by node: a stitch
// more than one pixel from the last drawn point is a line from it (none after a thread cut, none
// with both ends outside the bitmap) and becomes the last drawn point; a stitch within one pixel
// leaves it; other nodes are not drawn. The nodes mix runs of far steps, steps within a pixel,
// thread cuts, jumps and points outside, most of them from a small set so that lines repeat
// (more than a queue's worth). Zoomed in, many lines run to points beyond 16,384 pixels (more
// than the queue keeps aside).
TEST_F(EbyDesignDrawing, BlockLinesFollowTheWalksRulesNodeByNode)
{
    struct SCase
    {
        const char* what;
        int zoom;
        // The points most nodes are taken from, in design units.
        std::vector<std::pair<int, int>> points;
    };
    const SCase cases[] = {
        {"whole",
         1,
         {{5, 5},
          {40, 10},
          {80, 5},
          {120, 10},
          {160, 5},
          {195, 130},
          {-30, 60},
          {230, 60},
          {100, 170},
          {100, -20},
          {60, 70},
          {61, 70}}},
        {"zoomed", 300, {{0, 0}, {60, 0}, {-70, 0}, {0, -50}, {1, 0}, {0, 1}, {30, 30}, {-1, 0}}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::mt19937 random(11);
        auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
        std::vector<SStitch> stitches;
        std::vector<bool> jumps;
        float x = 0.0f, y = 0.0f;
        for (int i = 0; i < 40000; ++i)
        {
            if (chance(10))
            {
                // Within a pixel of the node before (at 1 : 1).
                x += static_cast<float>(random() % 2);
                y -= static_cast<float>(random() % 2);
            }
            else if (chance(80))
            {
                const auto& point = c.points[random() % c.points.size()];
                x = static_cast<float>(point.first);
                y = static_cast<float>(point.second);
            }
            else
            {
                x = static_cast<float>(static_cast<int>(random() % 260) - 30);
                y = static_cast<float>(static_cast<int>(random() % 200) - 30);
            }
            stitches.push_back(SStitch{x, y, chance(3)});
            jumps.push_back(chance(3));
        }
        const auto layer = handLayer(stitches, 0, 0, 0);
        size_t index = 0;
        for (UEPExp::CStitchCoord* node = layer->getFirstNode(); node != nullptr;
             node = node->next, ++index)
            if (jumps[index])
                node->function = UEPI::eFunction_Jump;

        // Widget-relative: x -> x * zoom, y -> 139 - y * zoom.
        const CHoopViewTransform local = widgetLocal(scaled(c.zoom));
        PegOwnedBitmap expected, drawn;
        whitePanels(expected, drawn);
        UICEby::CStitchRaster reference(expected.bitmap);
        auto inside = [](int px, int py) { return px >= 0 && px < 200 && py >= 0 && py < 140; };
        bool drawnBefore = false, cutBefore = false;
        int qx = 0, qy = 0, lines = 0, far = 0;
        for (size_t i = 0; i < stitches.size(); ++i)
        {
            if (jumps[i])
                continue;
            int px = static_cast<int>(stitches[i].x), py = static_cast<int>(stitches[i].y);
            local.apply(px, py);
            if (!drawnBefore || std::abs(px - qx) > 1 || std::abs(py - qy) > 1)
            {
                if (drawnBefore && !cutBefore && (inside(qx, qy) || inside(px, py)))
                {
                    reference.line(qx, qy, px, py, kGrey);
                    ++lines;
                    far +=
                        std::max({std::abs(qx), std::abs(qy), std::abs(px), std::abs(py)}) > 16383;
                }
                qx = px;
                qy = py;
                drawnBefore = true;
            }
            cutBefore = stitches[i].cut;
        }
        // More lines than the queue holds; zoomed in, more far ones than it keeps aside.
        if (c.zoom == 1)
        {
            EXPECT_GT(lines, UICEby::CStitchLineQueue::kCapacity);
        }
        else
        {
            EXPECT_GT(far, UICEby::CStitchLineQueue::kFarCapacity);
        }
        onDesign([&](Design& d) { d.drawStopLayer(&panel, local, layer.get(), false, &drawn); });
        const std::vector<uint16_t> want(expected.pixels16(), expected.pixels16() + 200 * 140);
        const std::vector<uint16_t> got(drawn.pixels16(), drawn.pixels16() + 200 * 140);
        EXPECT_GT(std::count(want.begin(), want.end(), kGrey), 100);
        EXPECT_EQ(got, want);
    }
}

// Without a design manager there is no file thumbnail.
class EbyDesignDrawingWithoutManager : public UICITest::CUIFixture
{
};

TEST_F(EbyDesignDrawingWithoutManager, AFileThumbnailIsEmpty)
{
    UEPI::IUepMGR::deleteInstance();
    onUIThread([] {
        UIF::TUIFRef<Design> design(new Design());
        PARI::CParameterPtr out(new PARI::CParameter(PARI::TAV_THUMBNAIL));
        design->createFileThumbnail(out, RcHandle<SDDI::CDeviceCatalogReader>(),
                                    RcHandle<PCC::CCatalogEntry>(), 0, 0, true);
        EXPECT_TRUE(out.isNull());
    });
}

} // namespace ebydrawing
