// A design from the embroidery card, on the machine booted in this process on the virtual clock,
// its window thread running the user interface headless, the embroidery module's stand-in on the
// bus. The card folder "EBY_PC_CARD/Designs" of the test's data folder holds the sample motifs as
// DST files with their INF thread files (written by the design tool before the boot); the road
// takes the two-colour "Star.dst" (a Sunflower star inside a Navy circle).
//
// The machine changes to Embroidery (sub-mode 124) through the mode master, as a script does;
// the sub-application opens the user's designs and the control shows page 0. This system's
// embroidery window binds no catalog list, no knob buttons and no hoop view, so the test does
// what their widgets would do, through the window logic: the catalog's value selects a listed
// node (the folder, then the file), the knob model's value is the mode button, a transform
// action made by the window logic is the move key, and a panel with the hoop-view options,
// added to the root where the layout's hoop view would be, draws the drawer's view.
//
// The golden pictures (tests/golden) and what they show (derivation in
// tests/golden/eby_road.txt):
// - eby_road_design_in_hoop: the large hoop (white, its corners cut) with the star and the circle
//   centred in it, the needle's cross at the star's first stitch below the centre;
// - eby_road_moved: the same, the designs and the needle 200 units (20 mm) to the right;
// - eby_road_turned: moved and turned by two quarter turns about their centre, the needle at
//   the first stitch, now above the centre.
#include "tests/T52UserInterfaceTools.h"

#include "tests/EmbroideryModuleStandIn.h"

#include "embroidery/UEPI/CRect.h"
#include "platform/peg/PegThing.h"
#include "runtime/tests/MSGITestSupport.h"
#include "ui_app/UICKR7/CUIMainApp.h"
#include "ui_app/UICKR7/CUISubAppEmbroidery.h"
#include "ui_embroidery/UICEby/CUIActionEbyTransformDesign.h"
#include "ui_embroidery/UICEby/CUICEbyCombinedDesign.h"
#include "ui_embroidery/UICEby/CUICEbyControl.h"
#include "ui_embroidery/UICEby/CUICEbyDrawer.h"
#include "ui_embroidery/UICEby/CUICEbyModelHoop.h"
#include "ui_embroidery/UICEby/CUICEbyModelIncrementKnobActions.h"
#include "ui_framework/UIF/CUIFModelCB.h"
#include "ui_utilities/UICUtil/CUIStorageDeviceCatalog.h"
#include "ui_utilities/UICUtil/UICUtilWindowRoot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ebycardroadtest
{

const char* const kGoldenFolder = "tests/golden";
// The hoop type the module reports for the large hoop (hoop index 2).
constexpr int32_t kLargeHoopType = 15;
constexpr float kLargeHoopIndex = 2.0f;

std::string sourceDir()
{
    const char* source = std::getenv("T52_SOURCE_DIR");
    return source != nullptr ? source : ".";
}

// The pages the control showed, in order (window thread).
class CPages : public UIF::CUIFModelCB
{
public:
    void modelChanged(UIF::CUIFModel* model) override
    {
        pages.push_back(static_cast<int>(static_cast<UIF::CUIFValueModel*>(model)->getValue()));
    }
    std::vector<int> pages;
};

// The hoop view a layout would place: a thing over the whole screen whose picture is the
// drawer's.
class CHoopView : public PegThing
{
public:
    CHoopView(UICEby::CUICEbyDrawer* drawer, const PegRect& rect, uint16_t options)
        : PegThing(rect), m_drawer(drawer)
    {
        clearStatusFlags(0xFF00);
        setStatusFlags(options);
    }
    void draw() override
    {
        beginDraw();
        m_drawer->getBitmapProvider()->drawMissing(this);
        endDraw();
    }

private:
    UICEby::CUICEbyDrawer* m_drawer;
};

class EmbroideryCardDesignRoad : public t52process::CBootedUserInterfaceTest
{
protected:
    EmbroideryCardDesignRoad()
    {
        const std::filesystem::path designs = m_machine.data() / "EBY_PC_CARD" / "Designs";
        const std::string command =
            "python3 '" + sourceDir() + "/tools/designs/make_dst.py' '" + designs.string() + "'";
        m_designsWritten = std::system(command.c_str()) == 0;
    }
    void onBooted() override
    {
        ASSERT_TRUE(m_designsWritten);
        module = std::make_unique<t52process::CEmbroideryModuleStandIn>();
        m_peer = std::make_unique<MSGITest::CTestThread>("EbyRoad", 0);
    }
    void TearDown() override
    {
        if (m_view != nullptr)
            onWin([this] {
                UICUtil::getWindowRoot()->remove(m_view.get());
                m_view.reset();
            });
        if (m_pagesObserved)
            onWin([this] { eby()->getControl()->getSelectorModel()->removeObserver(&m_pages); });
        OXF::waitAllIdle();
        module.reset();
        m_peer.reset();
        t52process::CBootedUserInterfaceTest::TearDown();
    }

    UICKR7::CUISubAppEmbroidery* eby() { return mainApp->getEmbroidery(); }
    UICKR7::CUIWinEmbroidery* window() { return eby()->getWindow(); }

    // The machine to Embroidery in the user's embroidery sub-mode, as the mode master does.
    void enterEmbroidery()
    {
        runScriptOn(*m_peer, modeChangeScript("Embroidery", "UserEmbroidery"), 300);
        onWin([this] {
            eby()->getControl()->getSelectorModel()->addObserver(&m_pages);
            m_pagesObserved = true;
        });
    }
    std::vector<int> takePages()
    {
        std::vector<int> taken;
        onWin([&] { taken = std::exchange(m_pages.pages, {}); });
        return taken;
    }
    std::string device()
    {
        std::string name;
        onWin([&] {
            const char* held = window()->getCatalogDesigns()->getDeviceName();
            name = held != nullptr ? held : "-";
        });
        return name;
    }
    // The listed node of the name is touched, once the listing shows it.
    void touchListed(const std::string& name)
    {
        int index = -1;
        ASSERT_TRUE(settle([&] {
            index = window()->getCatalogDesigns()->indexOfName(name);
            return index >= 0;
        })) << name
            << " is not listed";
        onWin([&] { window()->getCatalogDesigns()->setValue(static_cast<float>(index)); });
    }
    int page()
    {
        int shown = -1;
        onWin([&] { shown = eby()->getControl()->getPage(); });
        return shown;
    }
    bool inState(const std::string& name)
    {
        bool in = false;
        onWin([&] { in = eby()->getControl()->isInState(name); });
        return in;
    }
    // The hoop view on the root, in front of the embroidery window.
    void showHoopView(uint16_t options)
    {
        onWin([&] {
            m_view = std::make_unique<CHoopView>(window()->getDrawer(),
                                                 UICUtil::getWindowRoot()->mReal, options);
            UICUtil::getWindowRoot()->add(m_view.get());
        });
    }
    // A mode button of the knob, touched.
    void knob(float mode)
    {
        onWin([&] { window()->getModelIncrementKnobActions()->setValue(mode); });
        stepMs(50);
    }
    UEPI::CRect designRect()
    {
        UEPI::CRect rect;
        onWin([&] { window()->getCombinedDesign()->getDesignRect(rect, nullptr); });
        return rect;
    }
    void expectScreen(const std::string& name)
    {
        t52process::CBootedUserInterfaceTest::expectScreen(name, kGoldenFolder);
    }

    std::unique_ptr<t52process::CEmbroideryModuleStandIn> module;

private:
    bool m_designsWritten = false;
    bool m_pagesObserved = false;
    std::unique_ptr<MSGITest::CTestThread> m_peer;
    std::unique_ptr<CHoopView> m_view;
    CPages m_pages;
};

TEST_F(EmbroideryCardDesignRoad, ADesignFromTheCardIsPlacedMovedAndTurned)
{
    module->setHoop({kLargeHoopType, 0, 0, true, true});
    enterEmbroidery();
    onWin([this] { EXPECT_EQ(mainApp->getCurrentSubApp(), eby()); });
    EXPECT_EQ(lastMode(), "1/124");
    EXPECT_EQ(device(), "EmbroideryUserDesigns");
    EXPECT_EQ(page(), 0);
    EXPECT_TRUE(inState("newDesign_select"));

    // The card, its folder of designs, the star.
    onWin([this] { window()->getCatalogDesigns()->acquireDevice("EBY_PC_CARD", {}, true); });
    EXPECT_EQ(device(), "EBY_PC_CARD");
    touchListed("Designs");
    takePages();
    touchListed("Star.dst");
    ASSERT_TRUE(settle([&] { return eby()->getControl()->isInState("editDesign"); }, 5000));
    EXPECT_EQ(takePages(), (std::vector<int>{28, 6}));
    int designs = 0;
    onWin([&] { designs = window()->getCombinedDesign()->getDesignCount(); });
    EXPECT_EQ(designs, 1);

    // The module reports the large oval hoop; the design fits into it.
    module->reportHoopStatus();
    stepMs(100);
    bool fits = false;
    float hoop = -1;
    onWin([&] {
        hoop = window()->getModelHoop()->getValue();
        fits = window()->getCombinedDesign()->doesDesignFitIntoHoop();
    });
    EXPECT_EQ(hoop, kLargeHoopIndex);
    EXPECT_TRUE(fits);

    // The knob's mode 0, chosen again, centres the design in the hoop (2000 x 3600, its centre
    // in the middle).
    knob(0.0f);
    knob(0.0f);
    const UEPI::CRect centred = designRect();
    EXPECT_EQ(centred.centerX(), 1000);
    EXPECT_EQ(centred.centerY(), 1800);
    showHoopView(UICEby::CUICEbyDrawer::eEbyViewHoop | UICEby::CUICEbyDrawer::eEbyViewNeedle);
    stepMs(UICEby::CUICEbyCombinedDesign::CArtisticViewRedrawTimer::kDelayMs + 100);
    expectScreen("eby_road_design_in_hoop");

    // The move key: 200 units (20 mm) to the right.
    onWin([&] {
        UIF::TUIFRef<UICEby::CUIActionEbyTransformDesign> move(
            window()->createActionTransformDesign(UICEby::CUICEbyCombinedDesign::eMoveX));
        move->doExecute(200.0f);
    });
    const UEPI::CRect moved = designRect();
    EXPECT_EQ(moved.left, centred.left + 200);
    EXPECT_EQ(moved.right, centred.right + 200);
    EXPECT_EQ(moved.bottom, centred.bottom);
    stepMs(UICEby::CUICEbyCombinedDesign::CArtisticViewRedrawTimer::kDelayMs + 100);
    expectScreen("eby_road_moved");

    // Mode 2, then chosen twice more: two quarter turns about the design's centre.
    knob(2.0f);
    EXPECT_EQ(designRect().left, moved.left);
    knob(2.0f);
    knob(2.0f);
    stepMs(UICEby::CUICEbyCombinedDesign::CArtisticViewRedrawTimer::kDelayMs + 100);
    expectScreen("eby_road_turned");
}

} // namespace ebycardroadtest
