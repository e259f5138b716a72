// The sewing window: the screen of the sewing sub-application, one fixed tree of widgets over
// the models, parameters and actions of the sewing logic (its base). The tree's table is
// CUIWinSewingLayout: a root panel over the outer deck, whose card 1, the empty page with the
// hourglass, covers the screen while the sub-application's plain value model is 1 (from its
// activation until it has entered the run mode, and from its deactivation on); card 0 holds the
// help deck on the tutorial model, whose card 0 is the page stack (the main sewing page and
// dialog pages 1 to 16) and card 1 the help page.
//
// The owner drives it: it makes the window once its logic is made, builds it into the screen's
// root on every activation, closes it on every deactivation and deletes it when it terminates.
// Every build makes a new tree, which starts on the main page; the tree belongs to the GUI kit
// once attached, and close destroys it through the kit. Deleting the window does not close it:
// the owner closes it first. Window thread.
#pragma once

#include "ui_subapps/UICSew/CUICSewWin.h"

class PegThing;

namespace UIF
{
class CUIFCardDeck;
class CUIFPanel;
} // namespace UIF

namespace UICKR7
{

class CUIWinSewing : public UICSew::CUICSewWin
{
public:
    // The sewing sub-application; null ends the program through the assertion handler.
    explicit CUIWinSewing(UICSew::CUICSewApp* owner);
    ~CUIWinSewing() override;

    // Makes the tree and attaches its root at 0, 0 of the parent, which must not be null; when
    // the tree exists already, only asks the kit for one redraw.
    void build(PegThing* parent);
    // Takes the tree off its parent, has the kit delete it and asks for a redraw; nothing when
    // not built.
    void close() override;

    bool isShown() const { return m_root != nullptr; }
    UICSew::CUICSewApp* getOwner() const { return m_owner; }
    // Null while not built.
    UIF::CUIFPanel* getRoot() const { return m_root; }
    // The deck of the main page and the dialog pages; null while not built.
    UIF::CUIFCardDeck* getPageStack() const;

private:
    UICSew::CUICSewApp* m_owner = nullptr;
    UIF::CUIFPanel* m_root = nullptr;
};

} // namespace UICKR7
