// The sewing sub-application in the machine booted in this process, on the virtual clock, in a
// fresh copy of the data folder: after the boot into Sewing the sewing frame is active and its
// window logic hands out every model, action and catalog; the keys the key code map gives the
// frame's functions to rewinding (16, head key 0) and to clearing the stitch settings (17,
// outside sub-mode UserSewing; key 521 below the screen) post their requests to the sewing
// controller, seen by a bus recorder; and the stitch-regulator foot chosen on the panel puts
// the machine into StitchRegulator, whose frame's own control lists category 9 ("ZLT"). Keys
// and the foot are clicked on the panel, the stitch is touched on the screen.
#include "tests/T52UserInterfaceTools.h"

#include "runtime/MSBI/CMsgSewResetStitchSettings.h"
#include "runtime/MSBI/CMsgSewRewindToStart.h"
#include "runtime/MSBI/CMsgSewSaveStitchSettings.h"
#include "runtime/MSBI/IMsgBus.h"
#include "runtime/MSBI/IMsgBusMGR.h"
#include "ui_app/UICKR7/CUISubAppSewing.h"
#include "ui_app/UICKR7/CUISubAppZLT.h"
#include "ui_framework/UIF/IUIFReferenceCounted.h"
#include "ui_subapps/UICSew/CUICSewControl.h"
#include "ui_subapps/UICSew/CUICSewModelStitchLength.h"
#include "ui_subapps/UICSew/CUICSewWin.h"
#include "ui_utilities/UICUtil/CUIModelSYMRunMode.h"
#include "ui_utilities/UICUtil/CUIStorageDeviceCatalog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace
{

using Lines = std::vector<std::string>;

// The sewing requests on the bus: "MsgSewResetStitchSettings 2", "MsgSewRewindToStart".
class CSewRequests : public MSBI::CMsgHandler
{
public:
    CSewRequests()
    {
        setSubscription(MSBI::CMsgSewRewindToStart::ID, true);
        setSubscription(MSBI::CMsgSewSaveStitchSettings::ID, true);
        setSubscription(MSBI::CMsgSewResetStitchSettings::ID, true);
    }
    const char* getName() const override { return "SewRequestRecorder"; }
    void dispatchMsg(MSBI::IMsg& message) override
    {
        std::string line = message.getName();
        if (line != "MsgSewResetStitchSettings" && line != "MsgSewRewindToStart" &&
            line != "MsgSewSaveStitchSettings")
            return;
        if (auto* reset = dynamic_cast<MSBI::CMsgSewResetStitchSettings*>(&message))
            line += " " + std::to_string(reset->getLayer());
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(line);
    }
    Lines take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_lines, {});
    }

private:
    std::mutex m_mutex;
    Lines m_lines;
};

// The window logic as a layout would have it.
class CSewingWindow : public UICSew::CUICSewWin
{
public:
    using CUICSewWin::CUICSewWin;
    void close() override {}
};

class SewingSubAppRoad : public t52process::CBootedUserInterfaceTest
{
protected:
    void onBooted() override
    {
        m_requests.registerAtMsgBus(1);
        OXF::waitAllIdle();
    }
    void TearDown() override
    {
        OXF::waitAllIdle();
        if (m_requests.isRegistered() && MSBI::IMsgBusMGR::findMsgBus() != nullptr)
            m_requests.unregisterFromMsgBus();
        t52process::CBootedUserInterfaceTest::TearDown();
    }

    CSewRequests m_requests;
};

TEST_F(SewingSubAppRoad, TheActiveSewingFrameHandsOutItsModelsAndActionsThroughTheWindowLogic)
{
    onWin([&] {
        UICKR7::CUISubAppSewing* sewing = mainApp->getSewing();
        EXPECT_EQ(mainApp->getCurrentSubApp(), sewing);
        EXPECT_TRUE(sewing->isActive());
        CSewingWindow window(sewing);
        // The adapter is held, as a widget holds it.
        const UIF::TUIFRef<UICI::CUIParamAdapter> offsetX(window.getParameter(PARI::SEW_OFFSET_X));
        const std::vector<std::pair<const char*, const void*>> rows = {
            {"add to personal", window.getActionAddPatternToPersonalProgram()},
            {"escape", window.getActionEscape()},
            {"mode factory", window.getSYMModeFactory()},
            {"delete combination", window.getActionModeDeleteCombination()},
            {"load new combination", window.getActionModeLoadNewCombination()},
            {"overwrite combination", window.getActionModeOverwriteCombination()},
            {"apply and save", window.getActionParamApplyAndSave()},
            {"revert and save", window.getActionParamRevertAndSave()},
            {"remove all", window.getActionRemoveAllPatterns()},
            {"remove", window.getActionRemovePattern()},
            {"remove from personal", window.getActionRemovePatternFromPersonalProgram()},
            {"reset settings", window.getActionResetStitchSettings()},
            {"rewind", window.getActionRewindToStart()},
            {"save and restore", window.getActionSaveRestoreParams()},
            {"save settings", window.getActionSaveStitchSettings()},
            {"encoder map", window.getMIEMapAction()},
            {"my combinations", window.getCatalogMyCombination()},
            {"file action", window.getModelFileAction()},
            {"length control", window.getModelHasLengthControlFeature()},
            {"combination modified", window.getModelIsCombiModified()},
            {"manual segment", window.getModelIsManualSegmentFeatureActive()},
            {"personal stitch", window.getModelIsPersonalStitchSelected()},
            {"value", window.getModelValue()},
            {"selection type", window.getModelPatternSelectionType()},
            {"personal", window.getCatalogPersonal()},
            {"at the start", window.getModelPositionAtCombiBegin()},
            {"foot warning", window.getModelPresserFootWarning()},
            {"recommended foot", window.getModelRecommendedPresserFootAlert()},
            {"run mode", window.getModelSYMRunMode()},
            {"sub-mode", window.getModelSYMSubMode()},
            {"security", window.getModelSecuritySelected()},
            {"stitches", window.getCatalogStitches()},
            {"stitch length", window.getModelStitchLength()},
            {"snapshot", window.getStitchSnapshotCombination()},
            {"stitch width", window.getModelStitchWidth()},
            {"text", window.getModelText()},
            {"parameter", offsetX.get()},
            {"control", window.getControl()},
            {"key delegator", window.getVFMActionDelegator()},
        };
        for (const auto& [name, object] : rows)
            EXPECT_NE(object, nullptr) << name;
        // Entering Sewing left the run mode in its model and the plain value at 0.
        EXPECT_EQ(window.getModelSYMRunMode()->getValue(), static_cast<float>(SYMI::Sewing));
        EXPECT_EQ(window.getModelValue()->getValue(), 0.0f);
        EXPECT_EQ(window.getControl()->getStitchCategory(), UICSew::CUICSewControl::ePractical);
    });
}

// The stitch-length display on the booted machine: SEW_SCALE_Y times the maximum of
// SEW_SCALE_MEASURE_Y, which the sewing controller's set publishes as 5 mm. The zigzag,
// "Practical" 2.xml, touched in the stitch grid, steps 0.4 mm in Y and gets SEW_SCALE_Y
// 1.0 / (5 / 0.4) = 0.08 from its segment, so the display reads 0.08 x 5 = "0.40" (it read
// "5.00" while nothing published the measure).
TEST_F(SewingSubAppRoad, TheStitchLengthOfALoadedZigzagIsItsOwn)
{
    PegPoint cell{-1, -1};
    ASSERT_TRUE(settle([&] {
        cell = t52process::sewingGridCell(mainApp, "2");
        return cell.x >= 0;
    })) << "no cell of stitch 2 on the main page";
    touchScreen(cell.x, cell.y);
    // Read on the window thread, as the display reads it.
    std::string length;
    EXPECT_TRUE(settle([&] {
        CSewingWindow window(mainApp->getSewing());
        auto* model =
            dynamic_cast<UICSew::CUICSewModelStitchLength*>(window.getModelStitchLength());
        length = model != nullptr ? model->getLengthText() : "(none)";
        return length == "0.40";
    })) << length;
}

TEST_F(SewingSubAppRoad, TheRewindAndClearKeysPostTheirRequestsOnceEach)
{
    SYMI::ESYMISubModes subMode = SYMI::Default;
    onWin([&] { subMode = mainApp->getSewing()->getSubMode(); });
    ASSERT_NE(subMode, SYMI::UserSewing) << "key 17 clears the settings outside UserSewing";
    m_requests.take();
    pressPanelKey(0);
    EXPECT_EQ(m_requests.take(), Lines{"MsgSewRewindToStart"});
    pressPanelKey(521);
    EXPECT_EQ(m_requests.take(), Lines{"MsgSewResetStitchSettings 2"});
}

// The panel's presser-foot choice "ZLT" mounts the stitch-regulator foot: the machine finds it,
// enters StitchRegulator and the stitch-regulator frame shows its own control on category 9,
// whose catalog lists the machine's two stitch-regulator stitches.
TEST_F(SewingSubAppRoad, MountingTheStitchRegulatorFootActivatesItsFrameWithItsOwnControl)
{
    clickPanel(kPanelZltFoot);
    UICKR7::CUISubAppZLT* zlt = nullptr;
    onWin([&] { zlt = mainApp->getZLT(); });
    ASSERT_NE(zlt, nullptr);
    ASSERT_TRUE(
        settle([&] { return mainApp->getCurrentSubApp() == zlt && zlt->isActive(); }, 10000))
        << "in mode " << lastMode();
    EXPECT_EQ(lastMode(), std::to_string(SYMI::StitchRegulator) + "/" +
                              std::to_string(SYMI::StitchRegulatorZLTSewing));
    onWin([&] {
        UICSew::CUICSewControl* control = zlt->getControl();
        ASSERT_NE(control, nullptr);
        EXPECT_NE(control, mainApp->getSewing()->getControl());
        EXPECT_EQ(control->getStitchCategory(), UICSew::CUICSewControl::eZLT);
        EXPECT_EQ(control->getStitchCategory(), 9);
        EXPECT_EQ(zlt->getModelSYMRunMode()->getValue(), static_cast<float>(SYMI::StitchRegulator));
        EXPECT_FALSE(mainApp->getSewing()->isActive());
    });
    EXPECT_TRUE(settle([&] {
        UICUtil::CUIStorageDeviceCatalog* catalog = zlt->getControl()->getCatalogStitches();
        const char* device = catalog->getDeviceName();
        return device != nullptr && std::string(device) == "ZLT" &&
               !catalog->getNodeAt(1).isNull() && catalog->getNodeAt(2).isNull();
    })) << "the stitch-regulator catalog lists its two stitches";
}

} // namespace
