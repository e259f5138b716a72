// Endless embroidery on the combined design of the design fixture and the hoop model: the fill
// area of the shipped hoops and of made-up ones, the recount, filling the hoop with clones (with
// and without fit, and a fit that leaves no room), the markers, the reference link point, the
// value models and the fill preview in a 200 x 200 panel of the in-memory screen against golden
// pictures.
//
// The shipped hoops (data/V) are octagons: rectangles of their size whose corners are cut 150
// from each side. At the fill area's top (the height less 250) they span their whole width, and
// their edges count as inside, so the fill area of an empty hoop is (0, h - 250, w, 250).
#include "ui_embroidery/tests/EbyDesignTestSupport.h"

#include "embroidery/UEPI/IStitchCoord.h"
#include "embroidery/UEPI/IStopLayer.h"
#include "embroidery/UEPI/IThreadData.h"
#include "platform/peg/tests/PegTestSupport.h"
#include "ui_embroidery/UICEby/CUICEbyEndlessEby.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_framework/tests/GoldenPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace ebyendless
{

using UICEby::CUICEbyEndlessEby;
using Design = UICEby::CUICEbyCombinedDesign;

const char* const kGoldenFolder = "ui_embroidery/tests/golden";

std::string area(const CUICEbyEndlessEby::SFillArea& a)
{
    return std::to_string(a.left) + "," + std::to_string(a.top) + "," + std::to_string(a.right) +
           "," + std::to_string(a.bottom);
}

std::string rectText(const UEPI::CRect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.bottom) + "-" + std::to_string(r.right) +
           "," + std::to_string(r.top);
}

// The stitches of a list as "x,y x,y ...".
std::string stitchText(UEPI::CIteratorAccess<UEPI::IStitchIterator> stitches)
{
    std::string out;
    while (UEPI::IStitchCoord* node = stitches->next())
    {
        // The jumps from the design before are no part of the marker.
        if (!node->isStitch())
            continue;
        float x = 0, y = 0;
        node->getPosition(x, y);
        out += (out.empty() ? "" : " ") + std::to_string(static_cast<int>(x)) + "," +
               std::to_string(static_cast<int>(y));
    }
    return out;
}

// The Part's arrows, the tip at (x, y): up for 1 to 3, right for 4, down for 5 to 7, left for 8.
std::string arrow(int position, int x, int y)
{
    int sx = 0, sy = 0, ax = 0, ay = 0, bx = 0, by = 0;
    if (position <= 3)
        sx = 0, sy = -70, ax = -50, ay = -50, bx = 50, by = -50;
    else if (position == 4)
        sx = -70, sy = 0, ax = -50, ay = 50, bx = -50, by = -50;
    else if (position <= 7)
        sx = 0, sy = 70, ax = -50, ay = 50, bx = 50, by = 50;
    else
        sx = 70, sy = 0, ax = 50, ay = 50, bx = 50, by = -50;
    auto p = [&](int dx, int dy) { return std::to_string(x + dx) + "," + std::to_string(y + dy); };
    return p(sx, sy) + " " + p(sx, sy) + " " + p(sx, sy) + " " + p(0, 0) + " " + p(ax, ay) + " " +
           p(0, 0) + " " + p(bx, by) + " " + p(0, 0) + " " + p(sx, sy) + " " + p(sx, sy);
}

class EbyEndlessEby : public ebytest::CCombinedDesignFixture
{
protected:
    void SetUp() override
    {
        kit = std::make_unique<PegKit>();
        CCombinedDesignFixture::SetUp();
        onUIThread([&] {
            endless = std::make_unique<CUICEbyEndlessEby>(design, hoop);
            ASSERT_TRUE(endless->createThings());
            endless->getModelFillHoop()->addObserver(&fillNotes);
        });
    }
    void TearDown() override
    {
        onUIThread([&] {
            panel.reset();
            endless->getModelFillHoop()->removeObserver(&fillNotes);
            endless.reset();
        });
        OXF::waitAllIdle();
        CCombinedDesignFixture::TearDown();
        kit.reset();
    }

    void onEndless(const std::function<void(CUICEbyEndlessEby&)>& fn)
    {
        onUIThread([&] { fn(*endless); });
        OXF::waitAllIdle();
    }
    // A design of stitches round the rectangle (left, bottom) to (right, top).
    void box(int left, int bottom, int right, int top)
    {
        const float l = static_cast<float>(left), b = static_cast<float>(bottom);
        const float r = static_cast<float>(right), t = static_cast<float>(top);
        addStitches({{l, b, 0}, {r, b, 0}, {r, t, 0}, {l, t, 0}, {l, b, 0}});
        onDesign([](Design& d) { d.refreshTransformationRecords(); });
    }
    // Hoop 1 with the made-up description.
    void selectHoop(const ebytest::SHoopText& text)
    {
        store.replace(5, text.toXml(5));
        HGD::clearHoopDataCache();
        onHoop([](Hoop& h) { h.setSelectedHoop(1, true); });
    }
    // Hoop 2 without its description: the rectangle 1450 x 2550.
    void selectPlainHoop2()
    {
        store.remove(15);
        HGD::clearHoopDataCache();
        onHoop([](Hoop& h) { h.setSelectedHoop(2, true); });
    }
    void set(CUICEbyEndlessEby::CValue* (CUICEbyEndlessEby::*model)() const, int value)
    {
        onEndless([&](CUICEbyEndlessEby& e) { (e.*model)()->setValue(static_cast<float>(value)); });
    }
    UEPI::CRect rect(int index)
    {
        UEPI::CRect r;
        onDesign([&](Design& d) {
            d.getDesignRect(r, combined().getDesign(static_cast<unsigned short>(index)));
        });
        return r;
    }
    std::vector<std::string> names()
    {
        std::vector<std::string> out;
        onDesign([&](Design& d) {
            for (int i = 0; i < d.getDesignCount(); ++i)
            {
                const char* name = combined().getDesign(static_cast<unsigned short>(i))->getName();
                out.emplace_back(name != nullptr ? name : "");
            }
        });
        return out;
    }
    std::vector<uint16_t> preview()
    {
        onUIThread([&] {
            panel = std::make_unique<UIF::CUIFPanel>(10, 20, 200, 200);
            PegThing whole(PegRect(0, 0, 319, 239));
            whole.beginDraw();
            whole.drawRectangle(PegRect(0, 0, 319, 239), PegColor(0x8410, 0x8410), 0);
            panel->beginDraw();
            endless->getModelFillHoop()->getBitmapProvider()->drawMissing(panel.get());
            panel->endDraw();
            whole.endDraw();
        });
        std::vector<uint16_t> all;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x)
                all.push_back(kit->screen.getPixel(x, y));
        return all;
    }

    std::unique_ptr<PegKit> kit;
    std::unique_ptr<CUICEbyEndlessEby> endless;
    std::unique_ptr<UIF::CUIFPanel> panel;
    ebytest::CNotifications fillNotes;
};

TEST_F(EbyEndlessEby, TheFillAreaFollowsTheHoopsOutline)
{
    // Every shipped hoop, empty: (0, h - 250, w, 250) of its size.
    for (int index = 0; index < Hoop::kHoopCount; ++index)
    {
        SCOPED_TRACE(index);
        onHoop([&](Hoop& h) { h.setSelectedHoop(index, true); });
        onEndless([&](CUICEbyEndlessEby& e) {
            int w = 0, h = 0;
            hoop->getHoopSize(w, h);
            EXPECT_GT(h, 500);
            EXPECT_EQ(area(e.getFillArea()),
                      "0," + std::to_string(h - 250) + "," + std::to_string(w) + ",250");
        });
    }

    // A hoop of 1000 x 1000 whose top is a roof from (0, 610) up to (500, 1000) and down to
    // (1000, 610): at height y its left edge lies at (y - 610) * 500 / 390.
    ebytest::SHoopText roof = ebytest::SHoopText::rectangle(1000, 1000);
    roof.outline = {{0, 0}, {0, 610}, {500, 1000}, {1000, 610}, {1000, 0}};
    selectHoop(roof);
    struct Case
    {
        const char* what;
        int designWidth;
        const char* expected;
    };
    const Case cases[] = {
        // The centre is inside at 750: m 250; the edge at 750 is 179.5, so the left end 180.
        {"empty", 0, "180,750,820,250"},
        // x0 = 500 - 781 / 2 = 110 lies inside from y 695.8 down: m 310; the edge at 690 is
        // 102.6, the left end 110.
        {"a design 781 wide", 781, "110,690,890,310"},
        // x0 below 0 is never inside: m back at 250.
        {"a design wider than the hoop", 1201, "180,750,820,250"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        onDesign([](Design& d) { d.removeAllDesigns(); });
        if (c.designWidth > 0)
            box(0, 0, c.designWidth - 1, 100);
        onEndless([&](CUICEbyEndlessEby& e) { EXPECT_EQ(area(e.getFillArea()), c.expected); });
    }

    // A hoop of 500 or less keeps a tenth of its height.
    onDesign([](Design& d) { d.removeAllDesigns(); });
    selectRectangularHoop(720, 500);
    onEndless([&](CUICEbyEndlessEby& e) { EXPECT_EQ(area(e.getFillArea()), "0,450,720,50"); });
}

TEST_F(EbyEndlessEby, TheCountIsRecountedForAHoopAndAFreshFill)
{
    onHoop([](Hoop& h) { h.setSelectedHoop(1, true); });
    onEndless([](CUICEbyEndlessEby& e) {
        EXPECT_EQ(e.getModelCount()->get(), 1) << "no designs";
        EXPECT_EQ(e.getModelCount()->getDefaultValue(), 1.0f);
    });

    // 100 x 200 in the rectangle 1450 x 2550: the fill area (5, 2300, 1445, 250) holds
    // 2050 / 200 = 10.
    selectPlainHoop2();
    box(0, 0, 99, 199);
    onEndless([](CUICEbyEndlessEby& e) {
        e.getModelGap()->setValue(40.0f);
        e.getModelFit()->setValue(1.0f);
    });
    // Earlier markers: one by its name, one by its only thread's name.
    addStitches({{500, 500, 0}, {510, 500, 0}});
    addStitches({{600, 500, 0}, {610, 500, 0}});
    onDesign([&](Design& d) {
        combined().getDesign(1)->setName(CUICEbyEndlessEby::kMarkerDesignName);
        combined().getStopLayer(2)->getThreadData()->setName(CUICEbyEndlessEby::kMarkerThreadName);
        d.refreshTransformationRecords();
        d.selectDesign(0);
    });
    onEndless([](CUICEbyEndlessEby& e) { e.createActionInitFillHoop()->doExecute(0); });
    EXPECT_EQ(names().size(), 1u) << "both markers gone";
    onEndless([&](CUICEbyEndlessEby& e) {
        EXPECT_EQ(e.getModelCount()->get(), 10);
        EXPECT_EQ(e.getModelCount()->getDefaultValue(), 10.0f);
        EXPECT_EQ(e.getModelGap()->get(), 0);
        EXPECT_EQ(e.getModelFit()->get(), 0);
        EXPECT_FALSE(e.getModelCount()->isHighlighted());
    });
    onDesign([](Design& d) { EXPECT_EQ(d.getSelectedDesignIndex(), 0) << "the only one"; });

    // Another hoop recounts: hoop 1 (1000 x 1000, area height 500) holds 2.
    onHoop([](Hoop& h) { h.setSelectedHoop(1, true); });
    onEndless([](CUICEbyEndlessEby& e) { EXPECT_EQ(e.getModelCount()->get(), 2); });
}

TEST_F(EbyEndlessEby, FillingStacksClonesCentredInTheHoop)
{
    selectPlainHoop2();
    box(100, 100, 299, 499);
    onEndless([](CUICEbyEndlessEby& e) {
        e.getModelCount()->setValue(3.0f);
        e.getModelGap()->setValue(50.0f);
        e.createActionApplyFillHoop()->doExecute(0);
    });
    // The stack of 3 * 400 + 2 * 50 = 1300 centred in 2550: its top at 2550 - 625 = 1925, its
    // left at (1450 - 200) / 2 = 625; the clones 450 and 900 below.
    const std::vector<std::string> stacked = names();
    ASSERT_EQ(stacked.size(), 3u);
    EXPECT_NE(stacked[0], CUICEbyEndlessEby::kClonedDesignName);
    EXPECT_EQ(stacked[1], CUICEbyEndlessEby::kClonedDesignName);
    EXPECT_EQ(stacked[2], CUICEbyEndlessEby::kClonedDesignName);
    EXPECT_EQ(rectText(rect(0)), "625,1526-824,1925");
    EXPECT_EQ(rectText(rect(1)), "625,1076-824,1475");
    EXPECT_EQ(rectText(rect(2)), "625,626-824,1025");
    onDesign([&](Design& d) {
        for (UEPI::IDesign* which : {static_cast<UEPI::IDesign*>(combined().getDesign(1)),
                                     static_cast<UEPI::IDesign*>(combined().getDesign(2)),
                                     static_cast<UEPI::IDesign*>(d.getCombinedDesign())})
        {
            Design::CTransformationRecord* record = d.findTransformationRecord(which);
            ASSERT_NE(record, nullptr);
            EXPECT_EQ(record->getOffsetX(), 0);
            EXPECT_EQ(record->getOffsetY(), 0);
            EXPECT_EQ(record->getScale(), 100.0f);
            EXPECT_EQ(record->getScaleX(), 100.0f);
            EXPECT_EQ(record->getScaleY(), 100.0f);
            EXPECT_EQ(record->getRotation(), 0.0f);
        }
    });
}

TEST_F(EbyEndlessEby, FitScalesToTheFillHeightOrWidthAndKeepsTheSizeWithoutRoom)
{
    selectPlainHoop2();
    struct Case
    {
        const char* what;
        int width, height, count, gap;
        // The scaled extent of the design that the stack takes (height, or width), 0: unchanged.
        double height2, width2;
    };
    const Case cases[] = {
        // (2050 - 2 * 50) / (3 * 400) = 1.625: three of 650 and two gaps fill 2050.
        {"height", 200, 400, 3, 50, 400 * 1.625, 200 * 1.625},
        // 2050 / 100 = 20.5 would be 20500 wide: the fill area's width rules. It runs from 5 to
        // 1445 (out from the centre 725 in steps of 10), 1441 / 1000.
        {"width", 1000, 100, 1, 0, 100 * 1.441, 1441},
        // Gaps of 3000 leave no room: the size stays.
        {"no room", 200, 400, 80, 3000, 400, 200},
        {"gap taller than the area", 200, 400, 2, 2100, 400, 200},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        onDesign([](Design& d) { d.removeAllDesigns(); });
        box(0, 0, c.width - 1, c.height - 1);
        onEndless([&](CUICEbyEndlessEby& e) {
            e.getModelCount()->setValue(static_cast<float>(c.count));
            e.getModelGap()->setValue(static_cast<float>(c.gap));
            e.getModelFit()->setValue(1.0f);
            e.applyFillHoop();
        });
        const UEPI::CRect r = rect(0);
        EXPECT_NEAR(r.height(), c.height2, 2.0);
        EXPECT_NEAR(r.width(), c.width2, 2.0);
        EXPECT_EQ(names().size(), static_cast<size_t>(c.count));
    }
}

TEST_F(EbyEndlessEby, MarkersAreArrowsOutsideTheDesigns)
{
    selectPlainHoop2();
    box(400, 500, 999, 1299);
    // R = (400, 500)-(999, 1299). Markers 5 and 7 (the defaults), gap 0: down at the bottom.
    onEndless([](CUICEbyEndlessEby& e) { e.createMarkers(); });
    const std::vector<std::string> marked = names();
    ASSERT_EQ(marked.size(), 3u);
    EXPECT_EQ(marked[1], CUICEbyEndlessEby::kMarkerDesignName);
    EXPECT_EQ(marked[2], CUICEbyEndlessEby::kMarkerDesignName);
    onDesign([&](Design& d) {
        EXPECT_EQ(stitchText(combined().getDesign(1)->createStitchIterator()), arrow(5, 949, 500));
        EXPECT_EQ(stitchText(combined().getDesign(2)->createStitchIterator()), arrow(7, 450, 500));
        for (int layer = 1; layer <= 2; ++layer)
        {
            UEPI::IThreadData* t = d.getStopLayer(layer)->getThreadData();
            EXPECT_EQ(t->getColor3(), 255);
            EXPECT_EQ(t->getColor2(), 0);
            EXPECT_EQ(t->getColor1(), 0);
            EXPECT_STREQ(t->getName(), CUICEbyEndlessEby::kMarkerThreadName);
            EXPECT_STREQ(t->getNumber(), "1");
        }
        EXPECT_EQ(d.getSelectedDesignIndex(), -1);
    });
    onEndless([](CUICEbyEndlessEby& e) {
        EXPECT_EQ(e.getModelReferenceLinkPoint(7)->get(), 1) << "the last marker's";
    });

    // Markers 1 and 5 with gap 100: both sides marked, so half the gap each.
    onEndless([](CUICEbyEndlessEby& e) {
        e.getModelMarker(7)->setValue(0.0f);
        e.getModelMarker(1)->setValue(1.0f);
        e.getModelGap()->setValue(100.0f);
        const UEPI::CRect r(400, 1299, 999, 500);
        EXPECT_EQ(stitchText(e.createMarkerStitches(1, r)), arrow(1, 450, 1349));
        EXPECT_EQ(stitchText(e.createMarkerStitches(5, r)), arrow(5, 949, 450));
        // Side arrows take no gap: right at the right edge, left at the left one.
        EXPECT_EQ(stitchText(e.createMarkerStitches(4, r)), arrow(4, 999, 899));
        EXPECT_EQ(stitchText(e.createMarkerStitches(8, r)), arrow(8, 400, 899));
        EXPECT_EQ(stitchText(e.createMarkerStitches(0, r)), "");
        // One side only: the whole gap.
        e.getModelMarker(1)->setValue(0.0f);
        EXPECT_EQ(stitchText(e.createMarkerStitches(5, r)), arrow(5, 949, 400));
    });
}

// Position 6 puts the end (lower) point at the bottom centre and the start (upper) point at the
// top centre; position 2, by the position table, links at the top and refers to the bottom.
TEST_F(EbyEndlessEby, TheReferenceLinkPointSetsTheBorderPoints)
{
    selectPlainHoop2();
    box(400, 500, 999, 1299);
    onDesign([](Design& d) { d.addBastingStitches(false); });
    auto points = [&](int position) {
        std::string out;
        onEndless([&](CUICEbyEndlessEby& e) {
            e.createActionSelectReferenceLinkPoint(position)->doExecute(0);
            int x = 0, y = 0;
            design->getBorderRefEndPoint(x, y);
            out = "end " + std::to_string(x) + "," + std::to_string(y);
            design->getBorderRefStartPoint(x, y);
            out += " start " + std::to_string(x) + "," + std::to_string(y);
            for (int p = 0; p < CUICEbyEndlessEby::kPositionCount; ++p)
                EXPECT_EQ(e.getModelReferenceLinkPoint(p)->get(), p == position ? 1 : 0);
        });
        return out;
    };
    EXPECT_EQ(points(6), "end 699,500 start 699,1299") << "the basting stitches left out";
    EXPECT_EQ(points(2), "end 699,1299 start 699,500");
    EXPECT_EQ(points(5), "end 949,500 start 949,1299");
    set(&CUICEbyEndlessEby::getModelGap, 100);
    EXPECT_EQ(points(5), "end 949,500 start 949,1299") << "a positive gap is not applied";
    set(&CUICEbyEndlessEby::getModelGap, -100);
    EXPECT_EQ(points(5), "end 949,600 start 949,1299") << "a negative one is";
    // 0: both points at the x of the stitch nearest the bottom, the start on the top edge.
    EXPECT_EQ(points(0), "end 400,500 start 400,1299");
}

TEST_F(EbyEndlessEby, ValueModelsAndTheDesignsTellTheFillHoopModel)
{
    onEndless([](CUICEbyEndlessEby& e) {
        EXPECT_EQ(e.getModelCount()->getMaximum(), 80.0f);
        EXPECT_EQ(e.getModelGap()->getMinimum(), -3000.0f);
        EXPECT_EQ(e.getModelGap()->getMaximum(), 3000.0f);
        EXPECT_EQ(e.getModelFit()->getMaximum(), 1.0f);
        for (int p = 0; p < CUICEbyEndlessEby::kPositionCount; ++p)
        {
            EXPECT_EQ(e.getModelMarker(p)->get(), p == 5 || p == 7 ? 1 : 0);
            EXPECT_EQ(e.getModelReferenceLinkPoint(p)->get(), 0);
        }
    });
    fillNotes.take();
    ebytest::CNotifications gapNotes;
    onEndless([&](CUICEbyEndlessEby& e) {
        CUICEbyEndlessEby::CValue* gap = e.getModelGap();
        gap->addObserver(&gapNotes);
        gap->setValue(12.9f);
        EXPECT_EQ(gap->get(), 12);
        EXPECT_TRUE(gap->isHighlighted());
        gap->setValue(12.0f);
        gap->setDefaultValue(12.0f);
        EXPECT_FALSE(gap->isHighlighted());
        gap->setMaximum(3000.0f);
        gap->setMinimum(-3000.0f);
        gap->removeObserver(&gapNotes);
        e.getModelMarker(3)->setValue(1.0f);
    });
    EXPECT_EQ(gapNotes.take(), 4) << "a change and the three limit setters";
    EXPECT_EQ(fillNotes.take(), 5);
    box(0, 0, 10, 10);
    onDesign([](Design& d) { d.notifyDesignChanged(true); });
    EXPECT_GE(fillNotes.take(), 1) << "the designs changed";
}

// Golden pictures of the preview in a 200 x 200 panel at (10, 20) on the grey ground, on hoop 1
// as the machine ships it (1000 x 1000): a stack of three boxes of 200 x 100 (gap 20) that fits,
// its outline drawn over the white hoop area, with markers 5 and 7 in 0xB800 below the stack; and
// a stack of 9 (gap 20) taller than the hoop, its outline red and 3 pixels wide. Every picture
// was looked at.
TEST_F(EbyEndlessEby, ThePreviewShowsTheStackAndItsMarkers)
{
    onHoop([](Hoop& h) { h.setSelectedHoop(1, true); });
    box(0, 0, 199, 99);
    set(&CUICEbyEndlessEby::getModelCount, 3);
    set(&CUICEbyEndlessEby::getModelGap, 20);
    goldenpicture::expectGoldenPicture(preview().data(), "endless_preview_fits", kGoldenFolder);
    set(&CUICEbyEndlessEby::getModelCount, 9);
    goldenpicture::expectGoldenPicture(preview().data(), "endless_preview_too_tall", kGoldenFolder);
    // A fit that leaves no room previews at scale 1 and shows the stack out of the hoop.
    set(&CUICEbyEndlessEby::getModelCount, 80);
    set(&CUICEbyEndlessEby::getModelGap, 3000);
    set(&CUICEbyEndlessEby::getModelFit, 1);
    const std::vector<uint16_t> pixels = preview();
    EXPECT_GT(std::count(pixels.begin(), pixels.end(), uint16_t{0xF800}), 500) << "the red outline";
}

} // namespace ebyendless
