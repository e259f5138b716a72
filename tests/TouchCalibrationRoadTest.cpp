// Setup's touch calibration page on the machine booted in this process on the virtual clock,
// driven by the panel's setup key and touches only, from the touch that starts the calibration
// to its end. The machine has no touch control (no pointing-device manager: the host's pointer
// gives screen pixels already), so the calibration ends at once as a failed one and the page
// says so: the box "Calibration failed!" (title "Touch Calibration") shows over the page, no
// target with it. A touch on the box closes it; the page shows again in Setup's sub-mode 27
// (AVAdjustTouchScreen), and its OK records no calibration (SRC_CALIBRATION_PDC_DONE stays
// unset) and leads to the menu.
//
// Places on the machine's screen: the menu's touch calibration button at (20, 71), 90 x 50,
// centred at (65, 96); the page's calibration button at (58, 42), 200 x 107, centred at
// (158, 95); OK at (223, 196), 40 x 35, centred at (243, 213).
#include "tests/T52UserInterfaceTools.h"

#include "io/PDCI/IPointingDeviceControlMGR.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "platform/peg/PegMessageWindow.h"
#include "tests/ShownWidgetTools.h"
#include "ui_app/UICKR7/CUIActionCalibrateTouch.h"
#include "ui_app/UICKR7/CUISubAppSetup.h"
#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_setup_screen/UICKR7/CUIWinSetup.h"
#include "ui_utilities/UICUtil/UICUtilWindowRoot.h"

#include <gtest/gtest.h>

#include <string>

namespace touchcalibrationroad
{

class TouchCalibrationRoad : public t52process::CBootedUserInterfaceTest
{
protected:
    // On the window thread: the setup page shown (-1: no setup window).
    int setupPage()
    {
        UICKR7::CUIWinSetup* window = mainApp->getSetup()->getWindow();
        UIF::CUIFCardDeck* deck = window != nullptr ? window->getPageDeck() : nullptr;
        return deck != nullptr ? t52process::shownCardIndex(deck) : -1;
    }
    // On the window thread: "title|text" of the message box over the screen, empty when none.
    static std::string box()
    {
        PegThing* root = UICUtil::getWindowRoot();
        for (PegThing* t = root != nullptr ? root->getFirstChild() : nullptr; t != nullptr;
             t = t->getNext())
            if (auto* shown = dynamic_cast<PegMessageWindow*>(t))
                return shown->getMessageTitle() + "|" + shown->getMessageText();
        return "";
    }
    // On the window thread: whether a calibration target window is on the screen.
    static bool targetShown()
    {
        PegThing* root = UICUtil::getWindowRoot();
        for (PegThing* t = root != nullptr ? root->getFirstChild() : nullptr; t != nullptr;
             t = t->getNext())
            if (dynamic_cast<UICKR7::CUIActionCalibrateTouch::CCalibrateWindow*>(t) != nullptr)
                return true;
        return false;
    }
    static int32_t published(int id)
    {
        const PARI::CParameterPtr p = PARI::CMsgPARParameterChanged::getLastParameter(id);
        if (!PARI::CParameter::hasValue(p, PARI::TEMP, true))
            return -1;
        const PARI::CVariant* value = p->getValue(PARI::TEMP, true);
        return value->isBool() ? (value->getBool() ? 1 : 0) : value->getLong();
    }
};

TEST_F(TouchCalibrationRoad, WithoutATouchControlTheCalibrationFailsAtOnceAndThePageSaysSo)
{
    ASSERT_EQ(PDCI::IPointingDeviceControlMGR::getInstance(), nullptr)
        << "this machine has a touch control: the road of its three targets applies";
    pressPanelKey(508, 0, 500);
    ASSERT_TRUE(settle([&] { return setupPage() == 0; })) << "the menu; " << lastMode();
    touchScreen(65, 96, 300);
    ASSERT_TRUE(settle([&] { return setupPage() == 2 && lastMode() == "3/27"; }))
        << "the touch page; " << lastMode();
    const int32_t recorded = published(PARI::SRC_CALIBRATION_PDC_DONE);

    // The calibration button: the failure is said at once, over the page, with no target.
    touchScreen(158, 95, 300);
    ASSERT_TRUE(settle([&] { return !box().empty(); }, 1000)) << "no word of the calibration";
    std::string shown;
    bool target = true;
    onWin([&] {
        shown = box();
        target = targetShown();
    });
    EXPECT_EQ(shown, "Touch Calibration|Calibration failed!");
    EXPECT_FALSE(target);
    EXPECT_EQ(lastMode(), "3/27");

    // A touch on the box closes it: the page again, in its sub-mode.
    touchScreen(160, 120, 300);
    ASSERT_TRUE(settle([&] { return box().empty() && setupPage() == 2; })) << "the box stays";
    EXPECT_EQ(lastMode(), "3/27");

    // OK: nothing calibrated, nothing recorded; the menu.
    touchScreen(243, 213, 300);
    ASSERT_TRUE(settle([&] { return setupPage() == 0; })) << "OK leads to the menu";
    EXPECT_EQ(published(PARI::SRC_CALIBRATION_PDC_DONE), recorded);
    EXPECT_NE(published(PARI::SRC_CALIBRATION_PDC_DONE), 1);
}

} // namespace touchcalibrationroad
