// The service window: the technician's service program, one fixed tree of widgets over the
// models, parameters and actions of the service window logic (its base). The tree's table is
// CUIWinServiceLayout: a silver root over the root deck, which shows the menu deck (13 menu
// pages, switched by their buttons) while the service sub-mode is 0 or 1 and otherwise the test
// panel, whose deck shows the test page of the sub-mode (none where no page has it).
//
// The service sub-application drives it: it makes the window with its things, builds it into the
// screen's root on every entry into run mode Service, closes it on deactivation and on entering
// ProductionTest, and deletes it when it terminates. The first build makes the tree, which then
// stays with its card selections until the window is closed; a later build does nothing. The
// tree belongs to the GUI kit once attached, and close destroys it through the kit. A window
// deleted while built closes its tree first, so no widget outlives the window logic it binds.
// Window thread.
#pragma once

#include "ui_framework/UIF/IUIFReferenceCounted.h"
#include "ui_subapps/UICSrc/CUICSrcWinService.h"

#include <cstdint>
#include <list>
#include <string>

class PegThing;

namespace UIF
{
class CUIFCardDeck;
class CUIFModel;
class CUIFPanel;
class CUIFWidget;
class IUIFActionCB;
} // namespace UIF

namespace UICKR7
{

class CUISubAppService;
struct CWindowLayout;

class CUIWinService : public UICSrc::CUICSrcWinService
{
public:
    // The service sub-application; null ends the program through the assertion handler.
    explicit CUIWinService(CUISubAppService* owner);
    ~CUIWinService() override;

    // Makes the tree and attaches its root at 0, 0 of the parent, which must not be null; when
    // the tree exists already, nothing happens.
    void build(PegThing* parent);
    // The same with another table of the window's frame (a variant of its layout that a test
    // composes from other page tables).
    void build(PegThing* parent, const CWindowLayout& layout);
    // Takes the tree off its parent, has the kit delete it and asks for a redraw; nothing when
    // not built.
    void close() override;
    // The sub-application's touch calibration; null when it has none.
    UIF::IUIFActionCB* getActionCalibrateTouch() const;
    // A visit of the touch page begins (it shows); whether a calibration begun since has
    // succeeded, which alone lets the page's OK record the calibration as done.
    void beginTouchCalibrationVisit();
    bool isTouchCalibratedThisVisit() const;
    // The inline script that switches a key LED (1 to 4) on or off: a composite of one message
    // command sending KICI::CMsgKICActivateLED.
    static std::string keyLedScript(int led, bool on);

    bool isShown() const { return m_root != nullptr; }
    CUISubAppService* getOwner() const { return m_owner; }
    // Null while not built.
    UIF::CUIFPanel* getRoot() const { return m_root; }
    // The decks of the frame (the root deck's cards: the menu deck, and the test panel holding
    // the test deck); null while not built.
    UIF::CUIFCardDeck* getRootDeck() const;
    UIF::CUIFCardDeck* getMenuDeck() const;
    UIF::CUIFCardDeck* getTestDeck() const;
    // The widget of the whole table's row (1 the root); null while not built.
    UIF::CUIFWidget* getRow(int row) const;

    // Takes over the reference a page's model was made with (a script list read for the page),
    // and drops it when the tree is closed: the widget bound to the model holds its own.
    void keepUntilClosed(UIF::CUIFModel* model);

private:
    CUISubAppService* m_owner = nullptr;
    UIF::CUIFPanel* m_root = nullptr;
    std::list<UIF::TUIFRef<UIF::CUIFModel>> m_kept;
    uint32_t m_calibrationsBeforeVisit = 0;
};

} // namespace UICKR7
