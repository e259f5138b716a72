// The setup window: the screen of the setup sub-application, one fixed tree of widgets over the
// models, parameters and actions of the setup logic (its base). The tree's table is
// CUIWinSetupLayout: a root panel over the outer deck (card 1 the wait screen), whose card 0
// holds the middle deck (card 1 the restore screen), whose card 0 holds the page deck with the
// main menu and the ten pages it opens. The two outer decks follow the sub-application's two
// page-selector models, which it sets on every entry into Setup.
//
// The owner drives it: it makes the window once its logic is made, builds it into the screen's
// root on every entry into Setup and on every change of sub-mode (the first build makes the tree
// on the main menu, every later one only asks for a redraw, so the page shown stays), closes it
// when it is deactivated and deletes it when it terminates. The tree belongs to the GUI kit once
// attached, and close destroys it through the kit. Deleting the window does not close it: the
// owner closes it first.
//
// The touch calibration page records a calibration as done only when one started while it showed
// has succeeded; the window keeps where the current visit of the page began. Window thread.
#pragma once

#include "ui_subapps/UICStp/CUICStpWinSetup.h"

#include <cstdint>

class PegThing;

namespace UIF
{
class CUIFCardDeck;
class CUIFPanel;
class IUIFActionCB;
} // namespace UIF

namespace UICKR7
{

class CUIActionCalibrateTouch;
class CUISubAppSetup;

class CUIWinSetup : public UICStp::CUICStpWinSetup
{
public:
    // The setup sub-application; null ends the program through the assertion handler.
    explicit CUIWinSetup(CUISubAppSetup* owner);
    ~CUIWinSetup() override;

    // Makes the tree and attaches its root at 0, 0 of the parent, which must not be null; when
    // the tree exists already, only asks the kit for one redraw.
    void build(PegThing* parent);
    // Takes the tree off its parent, has the kit delete it and asks for a redraw; nothing when
    // not built.
    void close() override;

    // The sub-application's touch calibration as the calibrate button's action; null when it
    // has none.
    UIF::IUIFActionCB* getActionCalibrateTouch() const;

    bool isShown() const { return m_root != nullptr; }
    CUISubAppSetup* getOwner() const { return m_owner; }
    // Null while not built.
    UIF::CUIFPanel* getRoot() const { return m_root; }
    // The deck of the main menu and the pages; null while not built.
    UIF::CUIFCardDeck* getPageDeck() const;

    // The touch calibration page: a visit begins when the page is shown; a calibration of the
    // sub-application's action that began after that and has succeeded makes the visit
    // calibrated.
    void beginTouchCalibrationVisit();
    bool isTouchCalibratedThisVisit() const;

private:
    CUIActionCalibrateTouch* calibration() const;

    CUISubAppSetup* m_owner = nullptr;
    UIF::CUIFPanel* m_root = nullptr;
    uint32_t m_calibrationsBeforeVisit = 0;
};

} // namespace UICKR7
