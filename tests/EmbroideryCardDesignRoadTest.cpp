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
// action made by the window logic is the move key, and a thing with the hoop-view options,
// added to the root where the layout's hoop view would be, draws the drawer's view. The
// stitch-out action is the stitch-out key; the module's requests are read off the bus, and the
// embroidery controller's started, status and stopped messages are sent from the test's peer
// thread on the virtual clock.
//
// The golden pictures (tests/golden) and what they show (derivation in
// tests/golden/eby_road.txt):
// - eby_road_design_in_hoop: the large hoop (white, its corners cut) with the star and the circle
//   centred in it, the needle's cross at the star's first stitch below the centre;
// - eby_road_moved: the same, the designs and the needle 200 units (20 mm) to the right;
// - eby_road_turned: moved and turned by two quarter turns about their centre, the needle at
//   the first stitch, now above the centre.
#include "cmake/TestSourceRoot.h"
#include "tests/T52UserInterfaceTools.h"

#include "tests/EmbroideryModuleStandIn.h"

#include "embroidery/EMCI/CMsgEMCEbyStitchingStarted.h"
#include "embroidery/EMCI/CMsgEMCEbyStitchingStatus.h"
#include "embroidery/EMCI/CMsgEMCEbyStitchingStopped.h"
#include "embroidery/tests/UEPTestSupport.h"
#include "persistence/FSAI/IEepromDevice.h"
#include "runtime/MSBI/CMsgEbyInitializeStitchData.h"
#include "runtime/MSBI/CMsgEbyMoveHoopToAndSetStitchIndex.h"
#include "runtime/MSBI/CMsgEbyRunningAllowed.h"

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

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <sstream>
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
    const char* source = t52test::sourceRoot();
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

// The embroidery controller's messages, sent from the test's peer thread.
struct SController
{
    EMCI::CMsgEMCEbyStitchingStarted::CMsgEMCEbyStitchingStartedSender started;
    EMCI::CMsgEMCEbyStitchingStatus::CMsgEMCEbyStitchingStatusSender status;
    EMCI::CMsgEMCEbyStitchingStopped::CMsgEMCEbyStitchingStoppedSender stopped;
};

using Position = std::pair<int, int>;
using Positions = std::vector<Position>;

// What the independent python3 DST reader of the embroidery tests finds: the positions from the
// start (0, 0), a position repeated in a row counted once, and the index of the first record
// that is a stitch (jumps lead from the start to the design's first point).
struct SDstFile
{
    Positions positions;
    int firstStitch = -1;
};
SDstFile readWithPython(const std::filesystem::path& file)
{
    SDstFile out;
    int index = 0;
    for (const UEPTest::SDstPoint& point : UEPTest::readDstWithPython(file))
    {
        if (point.kind == 's' && out.firstStitch < 0)
            out.firstStitch = index;
        if (out.positions.empty() || out.positions.back() != Position{point.x, point.y})
            out.positions.emplace_back(point.x, point.y);
        ++index;
    }
    return out;
}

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
        m_peer = std::make_unique<MSGITest::CTestThread>("EbyRoad", 0);
        joinBus();
    }
    // The module's stand-in, the request recorder and the controller's senders on the bus (which
    // lives as long as the machine).
    void joinBus()
    {
        module = std::make_unique<t52process::CEmbroideryModuleStandIn>();
        module->setHoop({kLargeHoopType, 0, 0, true, true});
        requests = std::make_unique<t52process::CModuleRequestRecorder>();
        m_peer->run([this] { m_controller = std::make_unique<SController>(); });
    }
    void leaveBus()
    {
        OXF::waitAllIdle();
        if (m_peer)
            m_peer->run([this] { m_controller.reset(); });
        requests.reset();
        module.reset();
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
        leaveBus();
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

    // The user chooses the star on the card: the design is loaded and edited, in the hoop the
    // module reports, which it fits.
    void chooseTheStarOnTheCard()
    {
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
    }
    // The move key, a transform action the window logic makes: x units to the right.
    void moveRight(float x)
    {
        onWin([&] {
            UIF::TUIFRef<UICEby::CUIActionEbyTransformDesign> move(
                window()->createActionTransformDesign(UICEby::CUICEbyCombinedDesign::eMoveX));
            move->doExecute(x);
        });
    }
    // Past the pause after which a moved design is drawn shaded again.
    static void pause()
    {
        stepMs(UICEby::CUICEbyCombinedDesign::CArtisticViewRedrawTimer::kDelayMs + 100);
    }
    void press(UICI::IUIAction* action)
    {
        onWin([action] { action->execute(); });
        stepMs(50);
    }
    Position stitchPosition(int stitch)
    {
        Position p;
        onWin([&] { window()->getCombinedDesign()->getStitchPosition(stitch, p.first, p.second); });
        return p;
    }
    std::string stitchAt(int stitch)
    {
        const Position p = stitchPosition(stitch);
        return "stitch " + std::to_string(stitch) + " at " + std::to_string(p.first) + "," +
               std::to_string(p.second);
    }
    void started()
    {
        m_peer->run([this] { m_controller->started.send(); });
        stepMs(50);
    }
    // The controller's status at the stitch, then 100 ms of stitching.
    void status(int stitch, int layer)
    {
        const Position p = stitchPosition(stitch);
        m_peer->run([&] {
            m_controller->status.send(int32_t(p.first), int32_t(p.second), uint32_t(stitch),
                                      uint32_t(layer), int32_t(1), int32_t(2));
        });
        stepMs(100);
    }
    void stopped(int reason)
    {
        m_peer->run([&] { m_controller->stopped.send(reason); });
        stepMs(50);
    }

    // The machine ended in order and booted again on the same data folder; the test's peers
    // leave the bus before it ends and join the new one.
    void switchOffAndOn()
    {
        if (m_pagesObserved)
            onWin([this] { eby()->getControl()->getSelectorModel()->removeObserver(&m_pages); });
        m_pagesObserved = false;
        leaveBus();
        restartMachine();
        joinBus();
    }

    std::unique_ptr<t52process::CEmbroideryModuleStandIn> module;
    std::unique_ptr<t52process::CModuleRequestRecorder> requests;

private:
    bool m_designsWritten = false;
    bool m_pagesObserved = false;
    std::unique_ptr<MSGITest::CTestThread> m_peer;
    std::unique_ptr<SController> m_controller;
    std::unique_ptr<CHoopView> m_view;
    CPages m_pages;
};

TEST_F(EmbroideryCardDesignRoad, ADesignFromTheCardIsPlacedMovedAndTurned)
{
    enterEmbroidery();
    onWin([this] { EXPECT_EQ(mainApp->getCurrentSubApp(), eby()); });
    EXPECT_EQ(lastMode(), "1/124");
    EXPECT_EQ(device(), "EmbroideryUserDesigns");
    EXPECT_EQ(page(), 0);
    EXPECT_TRUE(inState("newDesign_select"));

    chooseTheStarOnTheCard();

    // The knob's mode 0, chosen again, centres the design in the hoop (2000 x 3600, its centre
    // in the middle).
    knob(0.0f);
    knob(0.0f);
    const UEPI::CRect centred = designRect();
    EXPECT_EQ(centred.centerX(), 1000);
    EXPECT_EQ(centred.centerY(), 1800);
    showHoopView(UICEby::CUICEbyDrawer::eEbyViewHoop | UICEby::CUICEbyDrawer::eEbyViewNeedle);
    pause();
    expectScreen("eby_road_design_in_hoop");

    // The move key: 200 units (20 mm) to the right.
    moveRight(200.0f);
    const UEPI::CRect moved = designRect();
    EXPECT_EQ(moved.left, centred.left + 200);
    EXPECT_EQ(moved.right, centred.right + 200);
    EXPECT_EQ(moved.bottom, centred.bottom);
    pause();
    expectScreen("eby_road_moved");

    // Mode 2, then chosen twice more: two quarter turns about the design's centre.
    knob(2.0f);
    EXPECT_EQ(designRect().left, moved.left);
    knob(2.0f);
    knob(2.0f);
    pause();
    expectScreen("eby_road_turned");
}

// The moved and turned star stitched out: the module gets the stitch data, whose records summed
// from the first stitch visit the positions of the file turned by half a turn (the move only
// shifts them all; node i is the file's record i), then the move to the first stitch (the
// records before it are jumps from the start, all inside the hoop) and the running permission; the
// controller's started, a status every 100 ms and a stop at the end of each colour lead through
// both colours to the finished design, which withdraws the permission and sends the hoop to its
// exchange position. The module keeps the stitch it stopped at in EEPROM header word 14: after a
// restart the designs come back from the snapshot files and the stitch-out starts at that stitch.
TEST_F(EmbroideryCardDesignRoad, TheTurnedDesignIsStitchedOutAndResumedAfterARestart)
{
    enterEmbroidery();
    chooseTheStarOnTheCard();
    knob(0.0f);
    knob(0.0f);
    moveRight(200.0f);
    knob(2.0f);
    knob(2.0f);
    knob(2.0f);
    pause();
    const SDstFile dst = readWithPython(m_machine.data() / "EBY_PC_CARD" / "Designs" / "Star.dst");
    const Positions& file = dst.positions;
    ASSERT_GT(file.size(), 10u);
    ASSERT_GT(dst.firstStitch, 0);
    int stitches = 0;
    int secondLayer = 0;
    onWin([&] {
        UICEby::CUICEbyCombinedDesign* design = window()->getCombinedDesign();
        stitches = design->getStitchCount(nullptr);
        ASSERT_EQ(design->getStopLayerCount(), 2);
        secondLayer = design->getFirstStitchOfStopLayer(1);
    });
    requests->take();
    takePages();

    press(window()->getActionStitchOut());
    ASSERT_TRUE(settle([&] { return eby()->getControl()->isInState("stitchStopped"); }, 5000));
    EXPECT_EQ(requests->take(),
              (std::vector<std::string>{"detect", "stitch data " + std::to_string(stitches),
                                        stitchAt(dst.firstStitch), "running"}));
    // Half a turn: every step of the file reversed.
    Positions sent{stitchPosition(0)};
    const auto records = requests->records();
    for (size_t i = 0; i + 1 < records.size(); ++i)
        sent.emplace_back(sent.back().first + records[i][0], sent.back().second + records[i][1]);
    Positions relative;
    for (const Position& p : sent)
    {
        const Position r{sent.front().first - p.first, sent.front().second - p.second};
        if (relative.empty() || relative.back() != r)
            relative.push_back(r);
    }
    Positions expected;
    for (const Position& p : file)
        expected.emplace_back(p.first - file.front().first, p.second - file.front().second);
    EXPECT_EQ(relative, expected);

    press(window()->getActionOK());
    started();
    for (int stitch = 0; stitch < secondLayer; stitch += 20)
        status(stitch, 0);
    stopped(0);
    press(window()->getActionOK());
    started();
    for (int stitch = secondLayer; stitch < stitches; stitch += 20)
        status(stitch, 1);
    status(stitches - 1, 1);
    stopped(0);
    EXPECT_EQ(takePages(), (std::vector<int>{10, 21, 7, 11, 8, 13, 11, 8, 15}));
    EXPECT_EQ(requests->take(),
              (std::vector<std::string>{stitchAt(secondLayer), "no running", "exchange"}));
    EXPECT_TRUE(inState("designFinished"));

    // The module noted where it stopped; the machine is switched off and on.
    const int resumeAt = secondLayer + 3;
    const std::string resumeRequest = stitchAt(resumeAt);
    {
        FSAI::IEepromDevice::CAcquire eeprom;
        ASSERT_TRUE(eeprom->writeHeaderWord(UICEby::CUICEbyControl::kResumeIndexWord, resumeAt));
    }
    // The stitch-out left the snapshot of the designs in the data folder.
    for (const char* name : {UICEby::CUICEbyCombinedDesign::kSnapshotDesignFile,
                             UICEby::CUICEbyCombinedDesign::kSnapshotPositionFile})
        EXPECT_TRUE(std::filesystem::exists(m_machine.data() / name)) << name;
    switchOffAndOn();
    enterEmbroidery();
    int designs = 0;
    onWin([&] { designs = window()->getCombinedDesign()->getDesignCount(); });
    EXPECT_EQ(designs, 1);
    // The screen starts the stitch-out by itself, at the stored stitch.
    ASSERT_TRUE(settle([&] { return eby()->getControl()->isInState("stitchStopped"); }, 5000));
    EXPECT_EQ(requests->take(),
              (std::vector<std::string>{"detect", "stitch data " + std::to_string(stitches),
                                        resumeRequest, "running"}));
}

} // namespace ebycardroadtest
