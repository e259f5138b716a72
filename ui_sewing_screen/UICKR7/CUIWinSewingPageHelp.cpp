// The help page of the sewing window, card 1 of the help deck, shown while the tutorial is on: the
// help of sewing with the feed dog's feet in an HTML panel opened on "sewing_feed.htm" with
// history (the stitch regulator's window has "sewing.htm"), the two history buttons
// (shown while the history allows a step, each enabled while its own direction is possible), the
// knob symbol, and ESC, which sets the help deck's selector to its minimum (its click is in the
// navigation list) and so switches the tutorial off. While the panel shows, both knobs scroll it
// (knob 1 by 10 pixels a step, knob 2 by 20, 32 steps a turn, within the scroll range); hiding it
// pops both mappings, so the knobs go back to the page stack's.
//
// Rows: 1 panel, 2 dialog bar, 3 ESC, 4 delimiter, 5 knob symbol, 6 previous page, 7 next page,
// 8 text area, 9 HTML panel.
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingLayout.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingLooks.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingPageLogic.h"

namespace UICKR7
{

// Named, not anonymous: the pages are compiled together.
namespace helppage
{

using Looks = CUIWinSewingLooks;

// Show: the knob of the code scrolls the panel's scroll model by the step (degrees 0: 32 steps a
// turn).
template <int16_t Code, int Step>
UIF::IUIFActionCB* scrollByKnob(UICI::IUIWinAdapter& window, UIF::CUIFWidget* widget)
{
    auto* panel = dynamic_cast<UIF::CUIFPanel*>(widget);
    TCSI_ASSERT_TEXT(panel != nullptr, "the help text's knob mapping on no panel");
    return SewPage::knobs(window).pushValueAction(Code, panel->getScrollModel(), 0.0F,
                                                  static_cast<float>(Step));
}

// The history buttons: the arrow is the model's picture, so the disabled face is derived from
// state 0 before the disabled arrow replaces it.
const char* const PreviousPageLook =
    "s0:k4 fill=565:0xc618 MB=bmp:PREVIOUS_PAGE_ENABLED(1,0,1,0,0) | "
    "s1:MB=bmp:PREVIOUS_PAGE_DISABLED(1,0,1,0,0) | "
    "s2:k6 fill=rgb(128,255,255) MB=bmp:PREVIOUS_PAGE_ENABLED(1,0,1,0,0)";
const char* const NextPageLook = "s0:k4 fill=565:0xc618 MB=bmp:NEXT_PAGE_ENABLED(1,0,1,0,0) | "
                                 "s1:MB=bmp:NEXT_PAGE_DISABLED(1,0,1,0,0) | "
                                 "s2:k6 fill=rgb(128,255,255) MB=bmp:NEXT_PAGE_ENABLED(1,0,1,0,0)";

} // namespace helppage

CUIWinSewingPages::SPage CUIWinSewingPages::helpPage()
{
    using namespace helppage;
    return {
        dialogPanel(),
        dialogBar(2, 1),
        escButton(3, 2),
        delimiter(4, 2),
        SWidget(5, EWidget::Panel, 2, 229, 4, 40, 35)
            .look(Looks::look("LookIcon", {"SW_KNOB_SL_KNOB"})),
        SWidget(6, EWidget::ActionButton, 2, 105, 4, 40, 35)
            .styled("scroll")
            .look(Looks::custom(PreviousPageLook))
            .pressMode(1),
        SWidget(7, EWidget::ActionButton, 2, 155, 4, 40, 35)
            .styled("scroll")
            .look(Looks::custom(NextPageLook))
            .pressMode(1),
        SWidget(8, EWidget::Panel, 1, 0, 0, 320, 192).asContainer().look(Looks::look("LookPlain")),
        SWidget(9, EWidget::HTMLPanel, 8, 0, 0, 320, 192)
            .look(Looks::look("LookPlain"))
            .opensHtmlPage("sewing_feed.htm")
            .onEventOf(SAction::eShow, scrollByKnob<1, 10>)
            .onEventOf(SAction::eShow, scrollByKnob<2, 20>)
            .onHide(SewPage::popKnob<1>)
            .onHide(SewPage::popKnob<2>)
            .scrollKeys(6, 7),
    };
}

} // namespace UICKR7
