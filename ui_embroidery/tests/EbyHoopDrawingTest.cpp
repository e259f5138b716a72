// The hoop model drawing into the in-memory 320 x 240 screen (a grey ground, 0x8410, drawn
// first), compared with golden pictures of ui_embroidery/tests/golden and at pixels derived here,
// and its basting stitches along a rectangular outline.
//
// The transforms map a hoop rectangle into a screen rectangle with fitRect (keep aspect), the
// numbers below as fitRect and apply compute them (truncating toward zero):
//
// hoop_outline_modes: hoop 5 (the authored octagon 1000 x 1000, outline colour 0x303030, start
// points (150, 0), (0, 150), (0, 850), (150, 1000), (850, 1000), (1000, 850), (1000, 150),
// (850, 0)) into (10, 10)-(149, 229) and (170, 10)-(309, 229): both 140 x 220 for 1001 x 1001,
// the width rules (1001 / 220 < 1001 / 140), scale 140 / 1001, hoop centre (500, 500) onto
// (79, 119) and (239, 119). Left, mode 1: the octagon (31, 188), (10, 167), (10, 71), (31, 50),
// (127, 50), (148, 71), (148, 167), (127, 188) in 0x3186 (RGB565 of 0x303030), 1 pixel, not
// filled. Right, mode 4: the same shifted by 160 in x, filled white, framed red (0xF800) 3 pixels
// wide (each line repeated to its right or below). Mode 5 adds nothing.
//
// hoop_without_data: hoop 2 without a description: the table's 1450 x 2550 into (10, 10)-
// (309, 229), 300 x 220, the height rules (2551 / 220 >= 1451 / 300), scale 220 / 2551, centre
// (725, 1275) onto (159, 119): the rectangle (97, 10)-(221, 228) white with a black frame.
//
// hoop_grid: a made-up hoop 400 x 300 (the description of hoop 2) into (10, 10)-(309, 229):
// 401 x 301 onto 300 x 220, the height rules (301 / 220 >= 401 / 300), scale 220 / 301, centre
// (200, 150) onto (159, 119); x 0, 100, 200, 300, 400 map to 13, 86, 159, 232, 305 and y 0, 100,
// 150, 200, 300 to 228, 155, 119, 83, 10. Mode 3 gives the white area framed in 0x3186; the
// vertical grid lines at x 86, 159, 232 in 0xBFBFBF (mean 191, below 192: its own colour, RGB565
// 0xBDF7), the horizontal ones at y 155, 83 in 0xC0C0C0 (mean 192: the light grey 0xC618), drawn
// after the vertical ones; the cross hair (150..250 at 150, and 100..200 at 200) in 0xE00000
// (RGB565 0xE000): y 119 from x 123 to 195, x 159 from y 83 to 155.
//
// needle_signs: left, the made-up hoop (index 2) into (10, 10)-(149, 229), scale 140 / 401 (the
// width rules), centre (200, 150) onto (79, 119), its outline (mode 1) and the needle at
// (100, 100), which maps to (45, 136): s = 10, white lines at x 44 and 46 (y 126..146) and at
// y 135 and 137 (x 35..55), black lines at x 45 and y 136, and the black circle in
// (35, 126)-(55, 146). Right, the large hoop (index 3, 2000 x 5000) into (170, 10)-(309, 229),
// scale 220 / 5001 (the height rules), centre (1000, 2500) onto (239, 119), outline mode 1 and the
// needle at (1000, 1000), which maps to (239, 184): s = 8 there.
#include "ui_embroidery/tests/EbyTestSupport.h"

#include "embroidery/UEPI/IStitchCoord.h"
#include "platform/peg/tests/PegTestSupport.h"
#include "ui_embroidery/UICEby/CHoopViewTransform.h"
#include "ui_framework/tests/GoldenPicture.h"

#include <gtest/gtest.h>

namespace
{

using UICEby::CHoopViewTransform;

const char* const kGoldenFolder = "ui_embroidery/tests/golden";
constexpr uint16_t kGround = 0x8410;
constexpr uint16_t kWhite = 0xFFFF;
constexpr uint16_t kBlack = 0x0000;
constexpr uint16_t kRed = 0xF800;
constexpr uint16_t kOutline = 0x3186;

// The made-up hoop 400 x 300: a rectangular outline, three vertical grid lines just darker than
// the light grey limit, two horizontal ones at it, and a cross hair at its centre.
ebytest::SHoopText gridHoop()
{
    ebytest::SHoopText hoop = ebytest::SHoopText::rectangle(400, 300);
    hoop.gridVertical = {0xBFBFBF, {{100, 0, 100, 300}, {200, 0, 200, 300}, {300, 0, 300, 300}}};
    hoop.gridHorizontal = {0xC0C0C0, {{0, 100, 400, 100}, {0, 200, 400, 200}}};
    hoop.crossHair = {0xE00000, {{150, 150, 250, 150}, {200, 100, 200, 200}}};
    return hoop;
}

CHoopViewTransform fitted(int hoopWidth, int hoopHeight, int left, int top, int right, int bottom)
{
    CHoopViewTransform t;
    t.fitRect(0, hoopHeight, hoopWidth, 0, left, top, right, bottom, true);
    return t;
}

class EbyHoopDrawing : public ebytest::CHoopModelFixture
{
protected:
    // The grey ground, then what fn draws, in one drawing session of the whole-screen widget.
    void draw(const std::function<void(Hoop&, PegThing*)>& fn)
    {
        onHoop([&](Hoop& h) {
            m_widget.beginDraw();
            m_widget.drawRectangle(PegRect(0, 0, 319, 239), PegColor(kGround, kGround), 0);
            fn(h, &m_widget);
            m_widget.endDraw();
        });
    }
    std::vector<uint16_t> pixels()
    {
        std::vector<uint16_t> all;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x)
                all.push_back(m_kit.screen.getPixel(x, y));
        return all;
    }
    uint16_t at(int x, int y) { return m_kit.screen.getPixel(x, y); }
    void expectPicture(const std::string& name)
    {
        goldenpicture::expectGoldenPicture(pixels().data(), name, kGoldenFolder);
    }

private:
    PegKit m_kit;
    PegThing m_widget{PegRect(0, 0, 319, 239)};
};

TEST_F(EbyHoopDrawing, OutlineModeOneIsTheOutlineAndModeFourTheWhiteAreaFramedInRed)
{
    report(5, 500, 500);
    const CHoopViewTransform left = fitted(1000, 1000, 10, 10, 149, 229);
    const CHoopViewTransform right = fitted(1000, 1000, 170, 10, 309, 229);
    draw([&](Hoop& h, PegThing* w) {
        h.drawOutline(w, left, 1);
        h.drawOutline(w, right, 4);
    });
    expectPicture("hoop_outline_modes");

    // Corners and edges as derived above.
    EXPECT_EQ(at(31, 50), kOutline);
    EXPECT_EQ(at(10, 120), kOutline);
    EXPECT_EQ(at(79, 119), kGround); // not filled
    EXPECT_EQ(at(239, 119), kWhite);
    EXPECT_EQ(at(170, 120), kRed);
    EXPECT_EQ(at(172, 120), kRed); // three pixels wide
    EXPECT_EQ(at(173, 120), kWhite);
    EXPECT_EQ(at(169, 120), kGround);
}

TEST_F(EbyHoopDrawing, ModeFiveDrawsNothing)
{
    report(5, 500, 500);
    const CHoopViewTransform left = fitted(1000, 1000, 10, 10, 149, 229);
    draw([&](Hoop& h, PegThing* w) { h.drawOutline(w, left, 1); });
    const std::vector<uint16_t> before = pixels();
    draw([&](Hoop& h, PegThing* w) {
        h.drawOutline(w, left, 1);
        h.drawOutline(w, left, 5);
        h.drawOutline(w, left, -1);
    });
    EXPECT_EQ(pixels(), before);
}

// Without a description every mode, 5 included, draws the table's rectangle.
TEST_F(EbyHoopDrawing, WithoutHoopDataEveryModeDrawsTheWhiteRectangleWithABlackFrame)
{
    store.remove(15);
    onHoop([](Hoop& h) { h.setSelectedHoop(2, false); });
    const CHoopViewTransform t = fitted(1450, 2550, 10, 10, 309, 229);
    draw([&](Hoop& h, PegThing* w) { h.drawOutline(w, t, 0); });
    expectPicture("hoop_without_data");
    EXPECT_EQ(at(97, 10), kBlack);
    EXPECT_EQ(at(221, 228), kBlack);
    EXPECT_EQ(at(98, 11), kWhite);
    EXPECT_EQ(at(220, 227), kWhite);
    EXPECT_EQ(at(96, 119), kGround);
    EXPECT_EQ(at(222, 119), kGround);
    const std::vector<uint16_t> modeZero = pixels();
    for (int mode : {1, 2, 3, 4, 5})
    {
        SCOPED_TRACE(mode);
        draw([&](Hoop& h, PegThing* w) { h.drawOutline(w, t, mode); });
        EXPECT_EQ(pixels(), modeZero);
    }
}

// A grid set is drawn in its own colour while the mean of its red, green and blue is below 192,
// else in the light grey; the cross hair in its own colour over it.
TEST_F(EbyHoopDrawing, GridLinesTakeTheirColourByTheMeanRuleAndTheCrossHairItsOwn)
{
    store.replace(15, gridHoop().toXml(15));
    onHoop([](Hoop& h) { h.setSelectedHoop(2, false); });
    const CHoopViewTransform t = fitted(400, 300, 10, 10, 309, 229);
    draw([&](Hoop& h, PegThing* w) {
        h.drawOutline(w, t, 3);
        h.drawGrid(w, t);
        h.drawCrossHair(w, t);
    });
    expectPicture("hoop_grid");
    EXPECT_EQ(at(13, 50), kOutline);
    EXPECT_EQ(at(305, 50), kOutline);
    EXPECT_EQ(at(50, 228), kOutline);
    EXPECT_EQ(at(50, 50), kWhite);
    EXPECT_EQ(at(86, 50), 0xBDF7);
    EXPECT_EQ(at(232, 200), 0xBDF7);
    EXPECT_EQ(at(50, 155), 0xC618);
    EXPECT_EQ(at(86, 155), 0xC618); // the horizontal lines come second
    EXPECT_EQ(at(123, 119), 0xE000);
    EXPECT_EQ(at(195, 119), 0xE000);
    EXPECT_EQ(at(122, 119), kWhite);
    EXPECT_EQ(at(159, 100), 0xE000);
    EXPECT_EQ(at(159, 60), 0xBDF7); // the grid line beyond the cross hair
}

// The needle sign measures 10 pixels from its centre, 8 in the large hoop.
TEST_F(EbyHoopDrawing, TheNeedleSignIsSmallerInTheLargeHoop)
{
    store.replace(15, gridHoop().toXml(15));
    onHoop([](Hoop& h) {
        h.setSelectedHoop(2, false);
        ASSERT_TRUE(h.setPosition(100, 100));
    });
    const CHoopViewTransform left = fitted(400, 300, 10, 10, 149, 229);
    const CHoopViewTransform right = fitted(2000, 5000, 170, 10, 309, 229);
    draw([&](Hoop& h, PegThing* w) {
        h.drawOutline(w, left, 1);
        h.drawPosition(w, left);
        h.setSelectedHoop(3, false);
        ASSERT_TRUE(h.setPosition(1000, 1000));
        h.drawOutline(w, right, 1);
        h.drawPosition(w, right);
    });
    expectPicture("needle_signs");
    struct SPixel
    {
        int x, y;
        uint16_t colour;
    };
    const SPixel expected[] = {
        {45, 136, kBlack},  {45, 126, kBlack},   {45, 146, kBlack},   {45, 125, kGround},
        {44, 130, kWhite},  {46, 130, kWhite},   {50, 135, kWhite},   {50, 137, kWhite},
        {35, 136, kBlack},  {55, 136, kBlack},   {56, 136, kGround},  {239, 184, kBlack},
        {239, 176, kBlack}, {239, 192, kBlack},  {239, 175, kGround}, {231, 184, kBlack},
        {247, 184, kBlack}, {248, 184, kGround}, {240, 180, kWhite},
    };
    for (const SPixel& p : expected)
        EXPECT_EQ(at(p.x, p.y), p.colour) << "(" << p.x << ", " << p.y << ")";
}

// Nothing is drawn without a selected hoop, and the cross hair and grid need hoop data.
TEST_F(EbyHoopDrawing, NothingIsDrawnWithoutAHoop)
{
    const CHoopViewTransform t = fitted(1000, 1000, 10, 10, 309, 229);
    draw([&](Hoop&, PegThing*) {});
    const std::vector<uint16_t> ground = pixels();
    draw([&](Hoop& h, PegThing* w) {
        for (int mode = 0; mode <= 5; ++mode)
            h.drawOutline(w, t, mode);
        h.drawPosition(w, t);
        h.drawGrid(w, t);
        h.drawCrossHair(w, t);
    });
    EXPECT_EQ(pixels(), ground);
    store.remove(15);
    onHoop([](Hoop& h) { h.setSelectedHoop(2, false); });
    draw([&](Hoop& h, PegThing* w) {
        h.drawGrid(w, t);
        h.drawCrossHair(w, t);
    });
    EXPECT_EQ(pixels(), ground);
}

// The basting path of a rectangular outline 200 x 100 (start points (0, 0), (0, 100), (200, 100),
// (200, 0)), inset by 20 toward the centre (100, 50): (20, 20), (20, 80), (180, 80), (180, 20),
// filled in every 10 units and closed back to (20, 20): 45 points, (20, 20) (20, 30) .. (20, 80)
// (30, 80) .. (180, 80) (180, 70) .. (180, 20) (170, 20) .. (20, 20). Thinned at 60: the first
// four points and the third again, (20, 20) (20, 30) (20, 40) (20, 50) (20, 40); then from
// (20, 50) the first point at least 60 away, (80, 80) (integer part of sqrt(60² + 30²) = 67;
// (70, 80) is 58); from it (140, 80); from it (180, 30) (sqrt(40² + 50²) = 64; (180, 40) is 56);
// from it (120, 20) (60); from it (60, 20) (60); from there no point of the rest lies 60 away.
// The first stitch closes the list.
TEST_F(EbyHoopDrawing, BastingStitchesRunInsideTheOutlineAndCloseOnTheFirst)
{
    store.replace(15, ebytest::SHoopText::rectangle(200, 100).toXml(15));
    ebytest::SHoopText noOutline = ebytest::SHoopText::rectangle(200, 100);
    noOutline.outline.clear();
    store.replace(10, noOutline.toXml(10));

    auto stitches = [&] {
        std::vector<std::pair<int, int>> points;
        onHoop([&](Hoop& h) {
            UEPI::CIteratorAccess<UEPI::IStitchIterator> access;
            h.createBastingStitches(access, 60);
            ASSERT_NE(access.get(), nullptr);
            while (UEPI::IStitchCoord* stitch = access->next())
            {
                EXPECT_TRUE(stitch->isStitch());
                float x = 0, y = 0;
                stitch->getPosition(x, y);
                points.emplace_back(static_cast<int>(x), static_cast<int>(y));
            }
        });
        return points;
    };
    using Points = std::vector<std::pair<int, int>>;
    EXPECT_EQ(stitches(), Points{}); // no hoop selected

    onHoop([](Hoop& h) { h.setSelectedHoop(2, false); });
    EXPECT_EQ(stitches(), (Points{{20, 20},
                                  {20, 30},
                                  {20, 40},
                                  {20, 50},
                                  {20, 40},
                                  {80, 80},
                                  {140, 80},
                                  {180, 30},
                                  {120, 20},
                                  {60, 20},
                                  {20, 20}}));

    onHoop([](Hoop& h) { h.setSelectedHoop(4, false); });
    EXPECT_EQ(stitches(), Points{});
}

} // namespace
