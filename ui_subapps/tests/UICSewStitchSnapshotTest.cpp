// The stitch preview base: the layout a widget's style word chooses, the drawing frame (needle
// ranges, grid), the size text, the icon table and the off-screen thumbnail.
#include "ui_subapps/tests/UICSewSnapshotTestSupport.h"

#include "serialisation/BTI/CByteArray.h"
#include "ui_framework/UIF/CUIFStreamedBitmapProvider.h"

#include <gtest/gtest.h>

#include <array>

using namespace UICSewTest;

namespace snapshottest
{

// A snapshot of a fixed box: the whole extent and that of one repetition. Its content is the
// box's diagonal in grey, and it counts how often it was asked to draw.
class CBoxSnapshot : public Snapshot
{
public:
    CBoxSnapshot(int32_t minX, int32_t maxX, int32_t minY, int32_t maxY)
        : whole{minX, maxX, minY, maxY}, single{minX, maxX, minY, maxY}
    {
    }
    void getExtent(int32_t& minX, int32_t& maxX, int32_t& minY, int32_t& maxY, bool,
                   bool one) override
    {
        const auto& b = one ? single : whole;
        minX = b[0], maxX = b[1], minY = b[2], maxY = b[3];
    }
    void drawContent(CTransformation& t, PegThing* widget, bool) override
    {
        ++drawn;
        int32_t x0 = whole[0], y0 = whole[2], x1 = whole[1], y1 = whole[3];
        t.map(x0, y0);
        t.map(x1, y1);
        widget->drawLine(x0, y0, x1, y1, PegColor(kLineGrey, 0, 0), 1);
    }
    bool hasSidewayMotion() override { return false; }
    void changed() override {}

    std::array<int32_t, 4> whole;
    std::array<int32_t, 4> single;
    int drawn = 0;
};

struct CLayoutCase
{
    const char* name;
    std::array<int32_t, 4> whole; // minX, maxX, minY, maxY
    std::array<int32_t, 4> single;
    uint16_t width, height, style;
    int32_t displayWidth;
    bool reverse;
    // Expected fields: dstExtX, dstExtY, dstCenterX, dstCenterY, srcExtX, srcExtY, srcCenterX,
    // srcCenterY; rotated.
    std::array<int32_t, 8> fields;
    bool rotated;
    // A pattern point and the pixel it maps to.
    int32_t px, py, mx, my;
};

class SnapshotLayout : public CSnapshotFixture
{
};

} // namespace snapshottest

using namespace snapshottest;

// Derivation, for a 100 x 200 widget at (0, 0): the inner rectangle is (5, 5)-(94, 194), 90
// pixels wide, centre column (5 + 94) / 2 = 49.
TEST_F(SnapshotLayout, TheStyleWordAndTheDisplayWidthChooseTheMapping)
{
    const std::vector<CLayoutCase> cases = {
        // Fixed width: 5.5 mm over the 90 inner pixels, x = 0 on column 49, the top at 5.
        {"straight stitch",
         {0, 0, 0, 10000},
         {0, 0, 0, 10000},
         100,
         200,
         0,
         5500,
         false,
         {90, 90, 49, 5, 5500, 5500, 0, 0},
         false,
         2750,
         0,
         94,
         5},
        // The permanent reverse ends the stitches at the inner bottom.
        {"permanent reverse",
         {0, 0, 0, 10000},
         {0, 0, 0, 10000},
         100,
         200,
         0,
         5500,
         true,
         {90, 90, 49, 194, 5500, 5500, 0, 10000},
         false,
         0,
         10000,
         49,
         194},
        // 6.2 mm (w = 6201 > 6100): fitted on the width, 6201 widened to 7441, step 1000: 7000.
        {"6.2 mm is fitted",
         {-3100, 3100, 0, 10000},
         {-3100, 3100, 0, 10000},
         100,
         200,
         0,
         5500,
         false,
         {90, 90, 49, 99, 7000, 7000, 0, 5000},
         false,
         3100,
         5000,
         88,
         99},
        // 6.0 mm (w = 6001) keeps 5.5 mm over 90 pixels: 3 mm lies at 49 + 49 = 98, past 94.
        {"6.0 mm keeps the fixed width",
         {-3000, 3000, 0, 10000},
         {-3000, 3000, 0, 10000},
         100,
         200,
         0,
         5500,
         false,
         {90, 90, 49, 5, 5500, 5500, 0, 0},
         false,
         3000,
         0,
         98,
         5},
        // Single, 100 x 100: 9000 wide fills 90 pixels; 9000 + 1800 = 10800, step 2000: 10000.
        {"fitted 9000 widens to 10000",
         {0, 8999, 0, 999},
         {0, 8999, 0, 999},
         100,
         100,
         Snapshot::SSF_SINGLE,
         5500,
         false,
         {90, 90, 49, 49, 10000, 10000, 4499, 499},
         false,
         4499,
         499,
         49,
         49},
        // A display width of 9000: 9 mm over 90 pixels.
        {"display width 9000",
         {0, 0, 0, 10000},
         {0, 0, 0, 10000},
         100,
         200,
         0,
         9000,
         false,
         {90, 90, 49, 5, 9000, 9000, 0, 0},
         false,
         4500,
         0,
         94,
         5},
        // Landscape, 200 x 60 inset by 2: (2, 2)-(197, 57), 56 high; width 4001 fills the
        // height, the seam starts at column 2, the pattern's centre line on row 29.
        {"landscape",
         {-2000, 2000, 0, 30000},
         {-2000, 2000, 0, 30000},
         200,
         60,
         Snapshot::SSF_LANDSCAPE,
         5500,
         false,
         {56, 56, 2, 29, 4001, 4001, 0, 0},
         true,
         0,
         0,
         2,
         29},
        // Landscape fit: 30001 long over 196 columns; centres (99, 29) and (15000, 0); the
        // turned end (30000, -2000) lies 15000 * 196 / 30001 = 97 right of 99, 13 above 29.
        {"landscape fit",
         {-2000, 2000, 0, 30000},
         {-2000, 2000, 0, 30000},
         200,
         60,
         Snapshot::SSF_LANDSCAPE_FIT,
         5500,
         false,
         {196, 196, 99, 29, 30001, 30001, 15000, 0},
         true,
         2000,
         30000,
         196,
         16},
        // Fit length: 40 mm whole and 20 mm single both run past the bottom (5 + 327 > 194
        // for the single one), so the single repetition is fitted: 20001 over 190 rows, its
        // end 10000 * 190 / 20001 = 94 below row 99.
        {"fit length refits",
         {0, 0, 0, 40000},
         {0, 0, 0, 20000},
         100,
         200,
         Snapshot::SSF_FIT_LENGTH,
         5500,
         false,
         {190, 190, 49, 99, 20001, 20001, 0, 10000},
         false,
         0,
         20000,
         49,
         193},
        // Fit length: the single repetition of 5 mm fits (5 + 81), the fixed width stays.
        {"fit length keeps",
         {0, 0, 0, 40000},
         {0, 0, 0, 5000},
         100,
         200,
         Snapshot::SSF_FIT_LENGTH,
         5500,
         false,
         {90, 90, 49, 5, 5500, 5500, 0, 0},
         false,
         0,
         5000,
         49,
         86},
        // Repeat aligns the fitted layout to the top: minY on row 5.
        {"repeat aligns to the top",
         {-5000, 5000, 1000, 3000},
         {-5000, 5000, 1000, 3000},
         100,
         200,
         Snapshot::SSF_REPEAT,
         5500,
         false,
         {90, 90, 49, 5, 12000, 12000, 0, 1000},
         false,
         0,
         1000,
         49,
         5},
    };
    for (const CLayoutCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        publishValue<bool>(PARI::SEW_PERMANENT_REVERSE_Y, c.reverse);
        Snapshot::setDisplayWidth(c.displayWidth);
        CBoxSnapshot snapshot(c.whole[0], c.whole[1], c.whole[2], c.whole[3]);
        snapshot.single = c.single;
        UIF::CUIFPanel widget(0, 0, c.width, c.height, uint16_t{0}, c.style);
        Snapshot::CTransformation t;
        snapshot.computeTransformation(&widget, t);
        EXPECT_EQ(c.fields,
                  (std::array<int32_t, 8>{t.getDstExtX(), t.getDstExtY(), t.getDstCenterX(),
                                          t.getDstCenterY(), t.getSrcExtX(), t.getSrcExtY(),
                                          t.getSrcCenterX(), t.getSrcCenterY()}));
        EXPECT_EQ(c.rotated, t.isRotated());
        int32_t x = c.px, y = c.py;
        t.map(x, y);
        EXPECT_EQ(c.mx, x);
        EXPECT_EQ(c.my, y);
    }
}

TEST_F(SnapshotLayout, MapAndUnmapAreTheStatedIntegerFormulas)
{
    Snapshot::CTransformation t;
    t.setDstExtX(90).setSrcExtX(5500).setDstCenterX(49).setSrcCenterX(0);
    t.setDstExtY(90).setSrcExtY(5500).setDstCenterY(5).setSrcCenterY(0);
    int32_t x = -100, y = 61; // -100 * 90 / 5500 truncates to -1 (toward zero), not -2
    t.map(x, y);
    EXPECT_EQ(48, x);
    EXPECT_EQ(5, y);
    x = 94, y = 5;
    t.unmap(x, y);
    EXPECT_EQ(2750, x);
    EXPECT_EQ(0, y);
    // A degenerate box gives extents of 1, never a division by zero.
    t.reset().fit(7, 7, 6, 6, 0, 0, -5, -5, true);
    EXPECT_EQ(1, t.getSrcExtX());
    EXPECT_EQ(1, t.getDstExtY());
}

TEST_F(SnapshotLayout, AHiddenWidgetDrawsNothingWhateverElseIsSet)
{
    publishList(PARI::TAV_ALLOWED_NEEDLE_PENETRATION_RANGE, {-2.0, 2.0});
    CBoxSnapshot snapshot(0, 0, 0, 10000);
    UIF::CUIFPanel widget(0, 0, 100, 100, uint16_t{0}, Snapshot::SSF_HIDDEN | Snapshot::SSF_GRID);
    snapshot.getDrawer()->drawMissing(&widget);
    EXPECT_EQ(0, snapshot.drawn);
    EXPECT_EQ(100 * 100, count(PegRect(0, 0, 99, 99), 0));
}

TEST_F(SnapshotLayout, TheExtentTextIsInWholeMillimetres)
{
    CBoxSnapshot snapshot(0, 5490, 0, 12500);
    EXPECT_STREQ("5x13", snapshot.getExtentTextProvider()->getText());
    EXPECT_EQ(snapshot.getExtentTextProvider(), snapshot.getExtentTextProvider());
}

// The 100-pixel widget at 5500: the range rows run from column 5 to 94; -2 mm maps to
// 49 - 32 = 17 and +2 mm to 49 + 32 = 81.
TEST_F(SnapshotLayout, ForbiddenNeedleRangesAreShadedBesideTheAllowedOnes)
{
    CBoxSnapshot snapshot(0, 0, 0, 10000);
    UIF::CUIFPanel widget(0, 0, 100, 100, uint16_t{0}, 0);

    // Unpublished: nothing.
    snapshot.draw(&widget);
    EXPECT_EQ(0, count(PegRect(0, 0, 99, 99), kRangeGrey));

    publishList(PARI::TAV_ALLOWED_NEEDLE_PENETRATION_RANGE, {-2.0, 2.0});
    snapshot.draw(&widget);
    EXPECT_EQ((std::vector<int>{5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 81,
                                82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94}),
              columns(50, kRangeGrey, 0, 99));
    // The icon at the left area's corner (5, 0), drawn at (7, 2).
    EXPECT_EQ(16, count(PegRect(7, 2, 10, 5), kIconRed));
    EXPECT_EQ(16, count(PegRect(0, 0, 99, 99), kIconRed));
}

TEST_F(SnapshotLayout, ARangeAsWideAsTheDisplayShowsTheIconOnlyWithoutANeedleBarRange)
{
    CBoxSnapshot snapshot(0, 0, 0, 10000);
    UIF::CUIFPanel widget(0, 0, 100, 100, uint16_t{0}, 0);
    publishList(PARI::TAV_ALLOWED_NEEDLE_PENETRATION_RANGE, {-2.75, 2.75});

    // Not restricted while the needle bar may move.
    publishList(PARI::TAV_ALLOWED_NEEDLE_BAR_RANGE, {-2.75, 2.75});
    snapshot.draw(&widget);
    EXPECT_EQ(0, count(PegRect(0, 0, 99, 99), kIconRed));

    // With an empty needle-bar list the icon sits at the inner top-left (5, 0) + 2; the range
    // itself spans the inner width (4 .. 94), so the grey areas are empty.
    publishList(PARI::TAV_ALLOWED_NEEDLE_BAR_RANGE, {});
    snapshot.draw(&widget);
    EXPECT_EQ(16, count(PegRect(7, 2, 10, 5), kIconRed));
    EXPECT_EQ(0, count(PegRect(0, 0, 99, 99), kRangeGrey));
}

// Grid lines every 10 mm through x = 0 and y = 0: with 5.5 mm over 90 pixels a line every 163
// pixels, so column 49 and row 5, 168 in a 100 x 200 widget.
TEST_F(SnapshotLayout, TheGridRunsEveryTenMillimetres)
{
    CBoxSnapshot snapshot(0, 0, 0, 0);
    UIF::CUIFPanel widget(0, 0, 100, 200, uint16_t{0}, Snapshot::SSF_GRID);
    snapshot.draw(&widget);
    EXPECT_EQ(std::vector<int>{49}, columns(100, kRangeGrey, 0, 99));
    std::vector<int> rows;
    for (int y = 0; y < 200; ++y)
        if (pixel(20, y) == kRangeGrey)
            rows.push_back(y);
    EXPECT_EQ((std::vector<int>{5, 168}), rows);
}

TEST_F(SnapshotLayout, TheFirstIconRegisteredForATypeStays)
{
    auto& icons = Snapshot::getPatternTypeIcons();
    UIF::TUIFRef<UIF::IUIFBitmapProvider> first(new UIF::CUIFLoadableBitmapProvider("a", nullptr));
    UIF::TUIFRef<UIF::IUIFBitmapProvider> second(new UIF::CUIFLoadableBitmapProvider("b", nullptr));
    UIF::TUIFRef<UICI::IUIAction> one(Snapshot::createActionSetPatternTypeIcon(31, first.get()));
    UIF::TUIFRef<UICI::IUIAction> two(Snapshot::createActionSetPatternTypeIcon(31, second.get()));
    UIF::TUIFRef<UICI::IUIAction> none(Snapshot::createActionSetPatternTypeIcon(32, nullptr));
    one->execute();
    two->execute();
    none->execute();
    EXPECT_EQ(first.get(), icons.findIcon(31));
    EXPECT_EQ(nullptr, icons.findIcon(32));
    EXPECT_EQ(3, first->getRefCount());  // ours, the action's, the table's
    EXPECT_EQ(2, second->getRefCount()); // ours, the action's
}

TEST_F(SnapshotLayout, AThumbnailDecodesToThePixelsDrawnDirectly)
{
    CBoxSnapshot snapshot(-2000, 2000, 0, 30000);
    PARI::CParameterPtr thumbnail;
    snapshot.renderThumbnail(thumbnail, 240, 26, true, true);
    ASSERT_FALSE(thumbnail.isNull());
    EXPECT_EQ(PARI::TAV_THUMBNAIL, thumbnail->getId());
    const PARI::CVariant* value = thumbnail->getValue(PARI::TEMP, true);
    ASSERT_TRUE(value->isByteArray());
    EXPECT_EQ(nullptr, thumbnail->getMax());
    const BTI::CByteArray* bytes = value->getByteArray();

    UIF::TUIFRef<UIF::CUIFStreamedBitmapProvider> decoded(new UIF::CUIFStreamedBitmapProvider());
    decoded->setData(bytes->getData(), bytes->getSize());
    const PegBitmap* bitmap = decoded->getBitmap();
    ASSERT_NE(nullptr, bitmap);
    ASSERT_EQ(240, bitmap->width);
    ASSERT_EQ(26, bitmap->height);

    // The same drawing on the screen.
    EXPECT_EQ(1, snapshot.drawn);
    UIF::CUIFPanel panel(0, 0, 240, 26, uint16_t{0}, 0);
    panel.drawRectangle(panel.mReal, PegColor(0xFFFF, 0xFFFF, PegColor::Fill), 1);
    Snapshot::CTransformation t;
    t.fitRotated(-2000, 0, 2000, 30000, 0, 0, 239, 25, true);
    snapshot.drawContent(t, &panel, true);
    int differing = 0, lines = 0;
    for (int y = 0; y < 26; ++y)
        for (int x = 0; x < 240; ++x)
        {
            differing += bitmap->pixel16(x, y) != pixel(x, y);
            lines += pixel(x, y) == kLineGrey;
        }
    EXPECT_EQ(0, differing);
    EXPECT_GT(lines, 20);
}

// 697 x 64 pixels make 89,216 bytes of pixels: more than the byte array's 16-bit size.
TEST_F(SnapshotLayout, AThumbnailTooLargeForTheParameterIsRefused)
{
    CBoxSnapshot snapshot(-2000, 2000, 0, 30000);
    PARI::CParameterPtr thumbnail(new PARI::CParameter(PARI::TAV_THUMBNAIL));
    snapshot.renderThumbnail(thumbnail, 697, 64, true, true);
    EXPECT_TRUE(thumbnail.isNull());
}
