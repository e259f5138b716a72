// The hoop view drawer: the view transform of each drawer mode, widget size, option bits and user
// value; touches that select a stitch, set border points, drag a design or pan the zoomed view;
// the modes and their models; and the hoop view drawn into a 320 x 234 panel of the in-memory
// 320 x 240 screen, compared with golden pictures. Beside it the increment knob's model. The
// drawer runs on the test's window thread with the combined design and hoop model of the
// design fixture.
//
// Unless a test says otherwise hoop 1 is a rectangle of 1000 x 1300 (its outline (0, 0) to
// (1000, 1300)), and the design a square of stitches from (400, 500) to (600, 800).
#include "ui_embroidery/tests/EbyDesignTestSupport.h"

#include "embroidery/UEPI/IStopLayer.h"
#include "embroidery/UEPI/IThreadData.h"
#include "io/PDCI/CMsgPDCPointingStateChanged.h"
#include "io/PDCI/PDCIRegistration.h"
#include "platform/peg/tests/PegTestSupport.h"
#include "ui_embroidery/UICEby/CUICEbyApp.h"
#include "ui_embroidery/UICEby/CUICEbyDrawer.h"
#include "ui_embroidery/UICEby/CUICEbyModelIncrementKnobActions.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_framework/tests/GoldenPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace ebydrawer
{

using UICEby::CHoopViewTransform;
using UICEby::CUICEbyDrawer;
using Design = UICEby::CUICEbyCombinedDesign;

const char* const kGoldenFolder = "ui_embroidery/tests/golden";
using Sender = PDCI::CMsgPDCPointingStateChanged::CMsgPDCPointingStateChangedSender;

// The eight fields, or "no mapping".
std::string fields(bool mapped, const CHoopViewTransform& t)
{
    if (!mapped)
        return "no mapping";
    return std::to_string(t.getNumeratorX()) + "/" + std::to_string(t.getDenominatorX()) + " " +
           std::to_string(t.getNumeratorY()) + "/" + std::to_string(t.getDenominatorY()) +
           " screen " + std::to_string(t.getScreenCentreX()) + "," +
           std::to_string(t.getScreenCentreY()) + " hoop " + std::to_string(t.getHoopCentreX()) +
           "," + std::to_string(t.getHoopCentreY());
}

// The transform fitRect makes of the hoop rectangle in the screen rectangle, keeping the aspect.
std::string fitted(int hoopLeft, int hoopTop, int hoopRight, int hoopBottom, int left, int top,
                   int right, int bottom)
{
    CHoopViewTransform t;
    t.fitRect(hoopLeft, hoopTop, hoopRight, hoopBottom, left, top, right, bottom, true);
    return fields(true, t);
}

class EbyDrawer : public ebytest::CCombinedDesignFixture
{
protected:
    void SetUp() override
    {
        kit = std::make_unique<PegKit>();
        PDCI::registerMessageCreators();
        PDCI::CMsgPDCPointingStateChanged::resetPointerState();
        CCombinedDesignFixture::SetUp();
        onUIThread([&] {
            drawer = new CUICEbyDrawer();
            ASSERT_TRUE(drawer->createThings());
            drawer->setCombinedDesign(design);
            drawer->setHoopModel(hoop);
            drawer->addObserver(&drawerNotes);
            sender = std::make_unique<Sender>();
        });
    }
    void TearDown() override
    {
        onUIThread([&] {
            sender.reset();
            panel.reset();
            drawer->removeObserver(&drawerNotes);
            drawer->terminate();
        });
        OXF::waitAllIdle();
        CCombinedDesignFixture::TearDown();
        PDCI::CMsgPDCPointingStateChanged::resetPointerState();
        kit.reset();
    }

    // A panel of the size at (0, 0) with the option bits and user value.
    void makePanel(int width, int height, uint16_t options, float userValue = 0.0f)
    {
        onUIThread([&] {
            panel = std::make_unique<UIF::CUIFPanel>(0, 0, static_cast<uint16_t>(width),
                                                     static_cast<uint16_t>(height));
            panel->clearStatusFlags(0xFF00);
            panel->setStatusFlags(options);
            panel->setUserValue(userValue);
        });
    }
    std::string transform()
    {
        std::string out;
        onUIThread([&] {
            CHoopViewTransform t;
            out = fields(drawer->computeViewTransform(panel.get(), t), t);
        });
        return out;
    }
    void square(int left, int bottom, int right, int top)
    {
        const float l = static_cast<float>(left), b = static_cast<float>(bottom);
        const float r = static_cast<float>(right), t = static_cast<float>(top);
        addStitches({{l, b, 0}, {r, b, 0}, {r, t, 0}, {l, t, 0}, {l, b, 0}});
        onDesign([](Design& d) { d.notifyDesignChanged(true); });
    }
    void pointer(int action, int x, int y)
    {
        onUIThread([&] { sender->send(action, 1, x, y); });
        OXF::waitAllIdle();
    }
    void onDrawer(const std::function<void(CUICEbyDrawer&)>& fn)
    {
        onUIThread([&] { fn(*drawer); });
        OXF::waitAllIdle();
    }
    UEPI::CRect rect(int index)
    {
        UEPI::CRect r;
        onDesign([&](Design& d) {
            d.getDesignRect(r, combined().getDesign(static_cast<unsigned short>(index)));
        });
        return r;
    }
    // The panel drawn on a grey ground.
    std::vector<uint16_t> paint()
    {
        onUIThread([&] {
            PegThing whole(PegRect(0, 0, 319, 239));
            whole.beginDraw();
            whole.drawRectangle(PegRect(0, 0, 319, 239), PegColor(0x8410, 0x8410), 0);
            panel->beginDraw();
            drawer->getBitmapProvider()->drawMissing(panel.get());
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
    CUICEbyDrawer* drawer = nullptr;
    std::unique_ptr<UIF::CUIFPanel> panel;
    std::unique_ptr<Sender> sender;
    ebytest::CNotifications drawerNotes;
};

// Each row on the 1000 x 1300 hoop with the square (400, 500)-(600, 800) selected, unless the row
// says otherwise.
TEST_F(EbyDrawer, TheViewTransformFollowsModeWidgetOptionsAndUserValue)
{
    selectRectangularHoop(1000, 1300);
    square(400, 500, 600, 800);
    onDesign([](Design& d) { d.selectDesign(0); });
    onHoop([](Hoop& h) { h.setPosition(300, 200); });
    using V = CUICEbyDrawer;
    struct Case
    {
        const char* what;
        int mode;
        int width, height;
        uint16_t options;
        float user;
        std::string expected;
    };
    const Case cases[] = {
        // The whole hoop: heights 1301 / 130 against widths 1001 / 200, the Part's first example.
        {"mode 0, selection frame", 0, 220, 150, V::eEbyViewSelectionFrame, 0,
         "130/1301 130/1301 screen 109,74 hoop 500,650"},
        {"mode 0, no margins", 0, 220, 150, 0, 0, fitted(0, 1300, 1000, 0, 0, 0, 219, 149)},
        // Fixed scales about the widget's centre (159, 116) of a 320 x 234 widget.
        {"mode 6 on the small screen: 4 units a pixel", 6, 320, 234, 0, 0,
         "1/4 1/4 screen 159,116 hoop 500,650"},
        {"mode 4 about the needle: 3 units a pixel", 4, 320, 234, 0, 0,
         "1/3 1/3 screen 159,116 hoop 300,200"},
        {"mode 3 on a 250-pixel widget: 3 units to 4 pixels", 3, 250, 200, 0, 0,
         "4/3 4/3 screen 124,99 hoop 300,200"},
        {"mode 3 on a 251-pixel widget", 3, 251, 200, 0, 0, "10/3 10/3 screen 125,99 hoop 300,200"},
        {"mode 7 maps nothing", 7, 320, 234, 0, 0, "no mapping"},
        // The selected design with margins 10, whatever the user value forces.
        {"mode 1", 1, 320, 234, 0, 0, fitted(400, 800, 600, 500, 10, 10, 309, 223)},
        {"user value 5: all designs in mode 0", 0, 320, 234, 0, 5,
         fitted(400, 800, 600, 500, 10, 10, 309, 223)},
        {"user value -1 with mode 1: margins 42, 10, 10", 1, 320, 234, 0, -1,
         fitted(400, 800, 600, 500, 42, 10, 277, 223)},
        {"user value -1 with mode 0 changes nothing", 0, 220, 150, 0, -1,
         fitted(0, 1300, 1000, 0, 0, 0, 219, 149)},
        // Border points: room below the end point, above the start point.
        {"border end", 0, 320, 234, V::eEbyViewBorderEnd, 0,
         fitted(0, 1300, 1000, 0, 0, 1, 319, 203)},
        {"border end with repeat", 0, 320, 234, V::eEbyViewBorderEnd | V::eEbyViewBorderRepeat, 0,
         fitted(0, 1300, 1000, 0, 0, 58, 319, 228)},
        {"border start", 0, 320, 234, V::eEbyViewBorderStart, 0,
         fitted(0, 1300, 1000, 0, 0, 30, 319, 232)},
        {"border start and end", 0, 320, 234, V::eEbyViewBorderEnd | V::eEbyViewBorderStart, 0,
         fitted(0, 1300, 1000, 0, 0, 30, 319, 232)},
        // With the repeat the selected design is stretched by half its height up and down.
        {"mode 1 with repeat", 1, 320, 234, V::eEbyViewBorderRepeat, 0,
         fitted(400, 950, 600, 350, 10, 10, 309, 223)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        onDrawer([&](CUICEbyDrawer& d) { d.setDrawerMode(c.mode); });
        makePanel(c.width, c.height, c.options, c.user);
        EXPECT_EQ(transform(), c.expected);
    }

    // A design reaching out of the hoop: margins 5 unless it is being dragged, and a view of it
    // clamped to the hoop and 200 around it.
    square(-500, -400, 1500, 1700);
    onDrawer([](CUICEbyDrawer& d) { d.setDrawerMode(0); });
    makePanel(220, 150, 0);
    EXPECT_EQ(transform(), fitted(0, 1300, 1000, 0, 5, 5, 214, 144));
    onDesign([](Design& d) { d.selectDesign(1); });
    onDrawer([](CUICEbyDrawer& d) { d.setDrawerMode(1); });
    EXPECT_EQ(transform(), fitted(-200, 1500, 1200, -200, 5, 5, 214, 144));
    onDrawer([](CUICEbyDrawer& d) { d.setDrawerMode(5); });
    EXPECT_EQ(transform(), fitted(-200, 1500, 1200, -200, 5, 5, 214, 144)) << "all designs";
    makePanel(220, 150, CUICEbyDrawer::eEbyViewSelectionFrame);
    EXPECT_EQ(transform(), fitted(-200, 1500, 1200, -200, 10, 10, 209, 139));
    // While a design is dragged the fit is not asked: no margins.
    UIF::TUIFRef<CUICEbyDrawer::CActionMoveDesign> move;
    makePanel(220, 150, 0);
    onDrawer([&](CUICEbyDrawer& d) {
        d.setDrawerMode(0);
        move = d.createActionMoveDesign();
    });
    pointer(PDCI::CMsgPDCPointingStateChanged::ePressed, 100, 100);
    onDrawer([&](CUICEbyDrawer&) { move->execute(panel.get(), 100, 100); });
    EXPECT_EQ(transform(), fitted(0, 1300, 1000, 0, 0, 0, 219, 149));
    pointer(PDCI::CMsgPDCPointingStateChanged::eReleased, 100, 100);
    onUIThread([&] { move = nullptr; });
}

TEST_F(EbyDrawer, DraggingMovesTheDesignAndTheReleaseShadesItAgain)
{
    selectRectangularHoop(1000, 1300);
    square(400, 500, 600, 800);
    makePanel(220, 150, CUICEbyDrawer::eEbyViewSelectionFrame);
    UIF::TUIFRef<CUICEbyDrawer::CActionMoveDesign> move;
    onDrawer([&](CUICEbyDrawer& d) { move = d.createActionMoveDesign(); });

    // Up: a move does nothing.
    onDrawer([&](CUICEbyDrawer&) { move->execute(panel.get(), 119, 74); });
    EXPECT_EQ(rect(0).left, 400);

    pointer(PDCI::CMsgPDCPointingStateChanged::ePressed, 109, 74);
    onDrawer([&](CUICEbyDrawer& d) {
        EXPECT_EQ(d.getLastPointerX(), 109);
        move->execute(panel.get(), 119, 74);
        EXPECT_TRUE(d.isDragging());
        EXPECT_FALSE(design->isArtisticView()) << "shading off while dragging";
    });
    // 10 pixels are 10 * 1301 / 130 = 100 units.
    EXPECT_EQ(rect(0).left, 500);
    EXPECT_EQ(rect(0).bottom, 500);
    pointer(PDCI::CMsgPDCPointingStateChanged::eReleased, 119, 74);
    onDrawer([&](CUICEbyDrawer& d) {
        EXPECT_FALSE(d.isDragging());
        EXPECT_TRUE(design->isArtisticView());
    });

    // A release without a drag leaves the shading as it is.
    onDesign([](Design& d) { d.setArtisticView(false); });
    pointer(PDCI::CMsgPDCPointingStateChanged::ePressed, 50, 50);
    pointer(PDCI::CMsgPDCPointingStateChanged::eReleased, 50, 50);
    onDesign([](Design& d) { EXPECT_FALSE(d.isArtisticView()); });
    onUIThread([&] { move = nullptr; });
}

TEST_F(EbyDrawer, PanningShiftsTheZoomedViewWithinItsLimits)
{
    selectRectangularHoop(1000, 1300);
    square(400, 500, 600, 800);
    makePanel(320, 234, 0);
    UIF::TUIFRef<CUICEbyDrawer::CActionMoveDesign> move;
    onDrawer([&](CUICEbyDrawer& d) {
        move = d.createActionMoveDesign();
        d.setPanEnabled(true);
        EXPECT_FALSE(d.isPanEnabled()) << "not in mode 0";
        d.getModelZoom()->setValue(1.0f);
        EXPECT_EQ(d.getDrawerMode(), 6);
        d.getModelPan()->setValue(1.0f);
        EXPECT_TRUE(d.isPanning());
        EXPECT_TRUE(d.getModelPan()->isVisible());
    });
    drawerNotes.take();
    pointer(PDCI::CMsgPDCPointingStateChanged::ePressed, 100, 100);
    onDrawer([&](CUICEbyDrawer& d) {
        move->execute(panel.get(), 130, 90);
        EXPECT_EQ(d.getPanOffsetX(), 30);
        EXPECT_EQ(d.getPanOffsetY(), -10);
    });
    EXPECT_GE(drawerNotes.take(), 1);
    EXPECT_EQ(rect(0).left, 400) << "the design stays";
    EXPECT_EQ(transform(), "1/4 1/4 screen 189,106 hoop 500,650");
    for (int i = 0; i < 2; ++i)
    {
        pointer(PDCI::CMsgPDCPointingStateChanged::ePressed, 0, 90);
        onDrawer([&](CUICEbyDrawer&) { move->execute(panel.get(), 20000, 90); });
    }
    onDrawer([&](CUICEbyDrawer& d) {
        EXPECT_EQ(d.getPanOffsetX(), 30000) << "clamped";
        d.setDrawerMode(0);
        EXPECT_EQ(d.getPanOffsetX(), 0);
        EXPECT_EQ(d.getPanOffsetY(), 0);
        EXPECT_TRUE(d.isPanEnabled()) << "kept";
        EXPECT_FALSE(d.isPanning());
        EXPECT_FALSE(d.getModelPan()->isVisible());
        EXPECT_EQ(d.getModelZoom()->getValue(), 0.0f);
    });
    pointer(PDCI::CMsgPDCPointingStateChanged::eReleased, 0, 0);
    onUIThread([&] { move = nullptr; });
}

TEST_F(EbyDrawer, TouchesSelectTheNearestStitchAndSetBorderPoints)
{
    selectRectangularHoop(1000, 1300);
    square(400, 500, 600, 800);
    makePanel(220, 150, CUICEbyDrawer::eEbyViewSelectionFrame);
    // The square's corners are (400, 500), (600, 500), (600, 800), (400, 800); pixel (129, 84)
    // is (500 + 20 * 1301 / 130, 650 - 10 * 1301 / 130) = (700, 550), nearest (600, 500).
    onDrawer([&](CUICEbyDrawer& d) {
        d.getActionSelectStitch()->execute(panel.get(), 129, 84);
        EXPECT_EQ(d.getLastPointerX(), 129);
        EXPECT_EQ(d.getLastPointerY(), 84);
        int sx = 0, sy = 0;
        design->getStitchPosition(design->getCurrentStitchIndex(), sx, sy);
        EXPECT_EQ(sx, 600);
        EXPECT_EQ(sy, 500);
        d.getActionSelectBorderRefEndPoint()->execute(panel.get(), 109, 94);
        d.getActionSelectBorderRefStartPoint()->execute(panel.get(), 99, 54);
        int x = 0, y = 0;
        design->getBorderRefEndPoint(x, y);
        EXPECT_EQ(x, 500);
        EXPECT_EQ(y, 650 - 20 * 1301 / 130);
        design->getBorderRefStartPoint(x, y);
        EXPECT_EQ(x, 500 - 10 * 1301 / 130);
        EXPECT_EQ(y, 650 + 20 * 1301 / 130);
    });

    // Without a mapping nothing happens, but the touch is remembered.
    onDrawer([&](CUICEbyDrawer& d) {
        d.setDrawerMode(7);
        int beforeX = 0, beforeY = 0;
        design->getBorderRefEndPoint(beforeX, beforeY);
        d.getActionSelectStitch()->execute(panel.get(), 30, 40);
        d.getActionSelectBorderRefEndPoint()->execute(panel.get(), 10, 10);
        int x = 0, y = 0;
        design->getBorderRefEndPoint(x, y);
        EXPECT_EQ(x, beforeX);
        EXPECT_EQ(y, beforeY);
        int sx = 0, sy = 0;
        design->getStitchPosition(design->getCurrentStitchIndex(), sx, sy);
        EXPECT_EQ(sx, 600) << "still the stitch chosen before";
        EXPECT_EQ(d.getLastPointerX(), 30);
    });
    // Nor does a drag: the design stays, shading stays on, no drag begins.
    UIF::TUIFRef<CUICEbyDrawer::CActionMoveDesign> move;
    onDrawer([&](CUICEbyDrawer& d) { move = d.createActionMoveDesign(); });
    pointer(PDCI::CMsgPDCPointingStateChanged::ePressed, 30, 40);
    onDrawer([&](CUICEbyDrawer& d) {
        move->execute(panel.get(), 60, 70);
        EXPECT_FALSE(d.isDragging());
        EXPECT_TRUE(design->isArtisticView());
    });
    EXPECT_EQ(rect(0).left, 400);
    EXPECT_EQ(rect(0).bottom, 500);
    pointer(PDCI::CMsgPDCPointingStateChanged::eReleased, 60, 70);
    onUIThread([&] { move = nullptr; });
}

TEST_F(EbyDrawer, ModesAndModelsTellTheirObservers)
{
    ebytest::CNotifications zoomNotes;
    ebytest::CNotifications panNotes;
    onDrawer([&](CUICEbyDrawer& d) {
        d.getModelZoom()->addObserver(&zoomNotes);
        d.getModelPan()->addObserver(&panNotes);
        d.setDrawerMode(2);
        d.setDrawerMode(2);
        d.getModelGrid()->setValue(2.7f);
        EXPECT_EQ(d.getGridMode(), 2);
        EXPECT_TRUE(d.getModelGrid()->isHighlighted());
        d.setGridMode(2);
        d.getModelZoom()->setValue(0.0f);
        EXPECT_EQ(d.getDrawerMode(), 0);
        d.getModelZoom()->removeObserver(&zoomNotes);
        d.getModelPan()->removeObserver(&panNotes);
    });
    EXPECT_EQ(zoomNotes.take(), 2);
    EXPECT_EQ(panNotes.take(), 2);
    EXPECT_EQ(drawerNotes.take(), 3) << "two modes and one grid mode";
    onHoop([](Hoop& h) { h.setSelectedHoop(1, true); });
    onHoop([](Hoop& h) { h.setPosition(100, 100); });
    EXPECT_GE(drawerNotes.take(), 1) << "the needle moved";
    square(0, 0, 10, 10);
    EXPECT_GE(drawerNotes.take(), 1) << "the designs changed";
}

// Golden pictures of the hoop view in a 320 x 234 panel on the grey ground, on hoop 1 as the
// machine ships it (hoop data 5: 1000 x 1000, a grid line every 10 mm, the cross hair through
// the centre), with the needle at (500, 500) and two squares off the grid lines, (310, 360) to
// (490, 540) and (560, 610) to (690, 740), one thread each, the first selected (coloured) and the
// second grey. Every picture was looked at.
TEST_F(EbyDrawer, TheHoopViewIsDrawnInItsOrder)
{
    onHoop([](Hoop& h) {
        h.setSelectedHoop(1, true);
        h.setPosition(500, 500);
    });
    square(310, 360, 490, 540);
    square(560, 610, 690, 740);
    onUIThread([&] {
        UEPI::IThreadData* t = combined().getStopLayer(1)->getThreadData();
        t->setColor3(0);
        t->setColor2(0);
        t->setColor1(200);
    });
    onDesign([](Design& d) { d.selectDesign(0); });
    using V = CUICEbyDrawer;
    const uint16_t hoopNeedle = V::eEbyViewHoop | V::eEbyViewNeedle;

    // Mode 0: hoop, grid and needle.
    onDrawer([](CUICEbyDrawer& d) { d.setGridMode(2); });
    makePanel(320, 234, hoopNeedle);
    goldenpicture::expectGoldenPicture(paint().data(), "drawer_mode0_grid_needle", kGoldenFolder);

    // Mode 1: the selected design with its frame, the cross hair.
    onDrawer([](CUICEbyDrawer& d) {
        d.setGridMode(1);
        d.setDrawerMode(1);
    });
    makePanel(320, 234, hoopNeedle | V::eEbyViewSelectionFrame);
    goldenpicture::expectGoldenPicture(paint().data(), "drawer_mode1_frame", kGoldenFolder);

    // Border points: both signs and the red line at the end point's x, the room above and
    // below them.
    onDesign([](Design& d) {
        d.setBorderRefEndPoint(450, 360, false);
        d.setBorderRefStartPoint(350, 740, false);
    });
    onDrawer([](CUICEbyDrawer& d) {
        d.setGridMode(0);
        d.setDrawerMode(5);
    });
    makePanel(320, 234, V::eEbyViewHoop | V::eEbyViewBorderEnd | V::eEbyViewBorderStart);
    goldenpicture::expectGoldenPicture(paint().data(), "drawer_border_points", kGoldenFolder);

    // The border with its neighbouring repeats, grey, above and below.
    makePanel(320, 234, V::eEbyViewHoop | V::eEbyViewBorderRepeat | V::eEbyViewBorderEnd);
    onDrawer([](CUICEbyDrawer& d) { d.setDrawerMode(0); });
    goldenpicture::expectGoldenPicture(paint().data(), "drawer_border_repeat", kGoldenFolder);
    makePanel(320, 234, V::eEbyViewBorderRepeat);
    onDrawer([](CUICEbyDrawer& d) { d.setDrawerMode(5); });
    const std::vector<uint16_t> repeats = paint();
    goldenpicture::expectGoldenPicture(repeats.data(), "drawer_border_repeat_both", kGoldenFolder);
    // Asked to use the kept drawing, the repeats look the same: none covers another.
    makePanel(320, 234, V::eEbyViewBorderRepeat | V::eEbyViewUseCache);
    EXPECT_TRUE(paint() == repeats);

    // Mode 6, panned 40 pixels right and 20 up.
    UIF::TUIFRef<CUICEbyDrawer::CActionMoveDesign> move;
    makePanel(320, 234, hoopNeedle);
    onDrawer([&](CUICEbyDrawer& d) {
        move = d.createActionMoveDesign();
        d.setDrawerMode(6);
        d.setPanEnabled(true);
    });
    pointer(PDCI::CMsgPDCPointingStateChanged::ePressed, 100, 100);
    onDrawer([&](CUICEbyDrawer&) { move->execute(panel.get(), 140, 80); });
    pointer(PDCI::CMsgPDCPointingStateChanged::eReleased, 140, 80);
    goldenpicture::expectGoldenPicture(paint().data(), "drawer_mode6_panned", kGoldenFolder);
    onUIThread([&] { move = nullptr; });

    // A design not fitting: the outline red, 3 pixels wide.
    square(800, 800, 1200, 900);
    onDrawer([](CUICEbyDrawer& d) { d.setDrawerMode(0); });
    makePanel(320, 234, hoopNeedle);
    goldenpicture::expectGoldenPicture(paint().data(), "drawer_not_fitting", kGoldenFolder);
}

// Mode 0 without a selected hoop draws nothing.
TEST_F(EbyDrawer, AViewWithoutMappingIsLeftUndrawn)
{
    square(0, 0, 100, 100);
    makePanel(320, 234, CUICEbyDrawer::eEbyViewHoop | CUICEbyDrawer::eEbyViewNeedle);
    EXPECT_EQ(transform(), "no mapping");
    const std::vector<uint16_t> pixels = paint();
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](uint16_t p) { return p == 0x8410; }));
}

// ---- the increment knob

// A sub-application whose combined design is the fixture's.
class CKnobApp : public UICEby::CUICEbyApp
{
public:
    CKnobApp(OMThread* thread, UICEby::CUICEbyCombinedDesign* design)
        : CUICEbyApp(thread), m_design(design)
    {
    }
    UICEby::CUICEbyCombinedDesign* getCombinedDesign() const override { return m_design; }

private:
    UICEby::CUICEbyCombinedDesign* m_design;
};

class EbyIncrementKnob : public ebytest::CCombinedDesignFixture
{
protected:
    using Knob = UICEby::CUICEbyModelIncrementKnobActions;
    void SetUp() override
    {
        CCombinedDesignFixture::SetUp();
        onUIThread([&] {
            app = std::make_unique<CKnobApp>(uiThread(), design);
            knob = new Knob(app.get());
            ASSERT_TRUE(knob->createThings());
            knob->addObserver(&notes);
        });
    }
    void TearDown() override
    {
        onUIThread([&] {
            knob->removeObserver(&notes);
            knob->terminate();
            app.reset();
        });
        CCombinedDesignFixture::TearDown();
    }
    void set(float value)
    {
        onUIThread([&] { knob->setValue(value); });
        OXF::waitAllIdle();
    }
    int mode()
    {
        int m = 0;
        onUIThread([&] { m = knob->getKnobMode(); });
        return m;
    }
    float rotation(int index)
    {
        float r = 0;
        onDesign([&](Design& d) {
            r = d.findTransformationRecord(combined().getDesign(static_cast<unsigned short>(index)))
                    ->getRotation();
        });
        return r;
    }

    std::unique_ptr<CKnobApp> app;
    Knob* knob = nullptr;
    ebytest::CNotifications notes;
};

TEST_F(EbyIncrementKnob, ChoosingAModeAgainCentresOrTurnsTheSelectedDesign)
{
    selectRectangularHoop(1000, 1300);
    addStitches({{100, 100, 0}, {300, 100, 0}, {300, 200, 0}});
    addStitches({{600, 600, 0}, {700, 600, 0}, {700, 650, 0}});
    onDesign([](Design& d) {
        d.refreshTransformationRecords();
        d.selectDesign(0);
    });
    EXPECT_EQ(mode(), -1);

    set(0.0f);
    EXPECT_EQ(mode(), 0);
    EXPECT_EQ(notes.take(), 1);
    set(0.0f);
    EXPECT_EQ(notes.take(), 0) << "no notification for the same mode";
    onDesign([&](Design& d) {
        UEPI::CRect r;
        d.getDesignRect(r, combined().getDesign(0));
        EXPECT_EQ(r.centerX(), 500);
        EXPECT_EQ(r.centerY(), 650);
    });

    set(2.9f);
    EXPECT_EQ(mode(), 2);
    set(2.0f);
    EXPECT_FLOAT_EQ(rotation(0), 90.0f);
    set(2.0f);
    EXPECT_FLOAT_EQ(rotation(0), 180.0f);
    EXPECT_FLOAT_EQ(rotation(1), 0.0f) << "only the selected design";
    notes.take();

    set(3.0f);
    EXPECT_EQ(notes.take(), 1);
    set(3.0f);
    EXPECT_EQ(notes.take(), 0) << "mode 3 again does nothing";
    EXPECT_FLOAT_EQ(rotation(0), 180.0f);

    set(-4.0f);
    EXPECT_EQ(mode(), 3) << "-4 switches only mode 4 off";
    EXPECT_EQ(notes.take(), 1);
    set(4.0f);
    set(-4.0f);
    EXPECT_EQ(mode(), -1);
    EXPECT_EQ(notes.take(), 2);
    set(1.0f);
    notes.take();
    set(-4.0f);
    EXPECT_EQ(mode(), 1);
    EXPECT_EQ(notes.take(), 1);
}

// With basting stitches and nothing selected every design but the basting turns.
TEST_F(EbyIncrementKnob, WithNothingSelectedEveryDesignButTheBastingTurns)
{
    selectRectangularHoop(1000, 1300);
    addStitches({{100, 100, 0}, {300, 100, 0}, {300, 200, 0}});
    addStitches({{600, 600, 0}, {700, 600, 0}, {700, 650, 0}});
    onDesign([](Design& d) {
        d.refreshTransformationRecords();
        d.addBastingStitches(false);
        d.selectDesign(-1);
    });
    int basting = -1;
    onDesign([&](Design& d) {
        ASSERT_EQ(d.getDesignCount(), 3);
        for (int i = 0; i < 3; ++i)
            if (const char* name = combined().getDesign(static_cast<unsigned short>(i))->getName();
                name != nullptr && std::string(name) == Design::kBastingDesignName)
                basting = i;
    });
    ASSERT_GE(basting, 0);
    set(2.0f);
    set(2.0f);
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(rotation(i), i == basting ? 0.0f : 90.0f) << "design " << i;
}

} // namespace ebydrawer
