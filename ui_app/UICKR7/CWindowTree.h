// The tree of a sub-application's screen window (the sewing window, the setup window) on the
// screen's root: made from the window's table and attached, or taken off and handed to the kit,
// which deletes it later through its queue (at once when there is no kit). Each is followed by
// the kit's redraw, which alone draws an attached tree or the screen a detached one leaves (at
// once when there is no kit). Window thread.
#pragma once

#include "ui_app/UICKR7/CWindowLayout.h"

class PegThing;

namespace UIF
{
class CUIFPanel;
}

namespace UICKR7
{

class CWindowTree
{
public:
    // Builds the layout's tree for the window and attaches its root at 0, 0 of the parent; a
    // root that is no panel is a broken invariant. The kit owns the tree once attached.
    static UIF::CUIFPanel* attach(const CWindowLayout& layout, UICI::IUIWinAdapter& window,
                                  PegThing* parent);
    // Adds a screen window's root to the parent beneath the dialogs that lie on top of the
    // screen (a message box, a popup): a window built while one is open, as a mode change
    // builds the next screen, would otherwise cover it and leave it where no one sees it. Drawn
    // at once unless the caller leaves it to a redraw of its own.
    static void addBelowDialogs(PegThing* parent, PegThing* root, bool draw = true);
    // Takes the root off its parent and has it deleted.
    static void detach(UIF::CUIFPanel* root);
};

} // namespace UICKR7
