// Builds the widget tree of a generated window from its layout table, in the one order every window
// follows. For each widget, depth first: construct it (with its style word and its model: its own,
// the window's adapter of a public parameter, or the logic half's), set the container flag 0x8000,
// the style class, the name, the look, the user value (before the widget joins its deck, which
// chooses its card as cards arrive), the class settings (a deck's maximum is its minimum plus its
// cards less one, set before the cards exist, and a deck without cards keeps its model's range;
// a button's enable model), the actions, then its
// children, each added once complete. Then, in row order, what refers to another widget of the
// tree: a list's model from another widget, page-selection clicks (the deck's minimum at that
// moment plus the card index), a list's scroll keys, a deck's previous and next card keys and an
// HTML panel's history keys.
//
// A look is applied state by state, 0, 2, 3: kind, fill and frame colours, then texts and
// bitmaps. A state-1 look is taken inside state 0's block, after its kind and colours and before
// its texts and bitmaps, so it is derived from state 0 without them; in a layout whose disabled
// faces are derived before the model bitmap, after state 0's texts and fixed bitmap, so that only
// state 0's model bitmap stays out of the disabled face. A state-1 look that names its own moment
// of derivation is taken then, whatever the layout's choice. All states of one look that
// show the same literal share one text provider; each bitmap slot gets a new loadable provider of
// its picture, keyed by the colour the window's bitmap list gives it.
//
// A layout whose table lives as long as the program may ask for its looks on demand: each widget
// is then handed its look to apply, as above, the first time its aspects are asked for; and its
// cards on demand: each deck's cards are then added with their user values, and a card's subtree
// is built, in the order above, when its deck chooses it or its widget is asked for (a dump), its
// references attached then (those of a card chosen during the build with the rest, at the end).
//
// Every call makes a whole new tree; nothing is kept between calls. A table that breaks the
// build order (a row not under the row before it or its ancestors, a missing reference, a picture
// not in the window's bitmap list) is a broken invariant. Window thread.
#pragma once

#include "ui_app/UICKR7/CWindowLayout.h"

namespace UIF
{
class CUIFWidget;
class IUIFBitmapProvider;
} // namespace UIF

namespace UICKR7
{

class CWindowBuilder
{
public:
    // The root of a new tree; the caller owns it.
    static UIF::CUIFWidget* build(const CWindowLayout& layout, UICI::IUIWinAdapter& window);

    // A new provider of the named picture as the layout's factory makes it (no fallback, its
    // transparent colour); null for a null name.
    static UIF::IUIFBitmapProvider* makeBitmap(const CWindowLayout& layout, const char* name);
    // Applies a look to a widget, as the build does.
    static void applyLook(const CWindowLayout& layout, const SLook& look, UIF::CUIFWidget* widget);
    // Applies the look's rows of the states in the mask (1 << state); the normal and disabled
    // states go together, before the others, as applyLook applies them.
    static void applyLook(const CWindowLayout& layout, const SLook& look, UIF::CUIFWidget* widget,
                          unsigned states);
};

} // namespace UICKR7
