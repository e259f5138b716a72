// The number entry card of the pattern-selection deck (type 4): a pattern chosen by its number.
// The entry field shows the sewing window's text model; the digit keys append to it, the
// backspace key takes the last digit off (repeating while held), OK finishes the text, which the
// sewing control looks up as a pattern number, and ESC writes 0 to the pattern-selection type,
// which returns to the card shown before. The field is emptied each time the card shows and when
// it is touched.
#include "ui_sewing_screen/UICKR7/CUIWinSewingMainCards.h"

#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingLooks.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingPageLogic.h"
#include "ui_subapps/UICSew/CUICSewControl.h"
#include "ui_subapps/UICSew/CUICSewWin.h"
#include "ui_utilities/UICUtil/CUIModelText.h"

namespace UICKR7
{

namespace
{

using Cards = CUIWinSewingMainCards;
using Looks = CUIWinSewingLooks;

UICUtil::CUIModelText& text(UICI::IUIWinAdapter& window)
{
    return *SewPage::sewWin(window).getModelText();
}

UIF::CUIFPresentationModel* textModel(UICI::IUIWinAdapter& window)
{
    return &text(window);
}

UIF::IUIFActionCB* clearText(UICI::IUIWinAdapter& window)
{
    return text(window).createClearAction();
}

UIF::IUIFActionCB* backSpace(UICI::IUIWinAdapter& window)
{
    return text(window).createBackSpaceAction();
}

UIF::IUIFActionCB* addText(UICI::IUIWinAdapter& window, const char* digit)
{
    return text(window).createAddTextAction(digit);
}

UIF::IUIFActionCB* finished(UICI::IUIWinAdapter& window)
{
    return text(window).createFinishedAction();
}

UIF::IUIFActionCB* leave(UICI::IUIWinAdapter& window)
{
    return new UIF::CUIFActionSelectValue(SewPage::sewWin(window).getModelPatternSelectionType(),
                                          0.0F);
}

} // namespace

void CUIWinSewingMainCards::numberEntryCard(CUIWinSewingTable& table, int deck)
{
    const int card = table.add(SWidget(0, EWidget::Panel, deck, 0, 0, 178, 162)
                                   .styled("_box")
                                   .userValue(4)
                                   .look(Looks::look("LookPlain")));
    table.add(
        SWidget(0, EWidget::ActionButton, card, 1, 3, 88, 32)
            .bind(SModel::logic(textModel))
            .styled("list")
            .look(Looks::custom("s0:k4 fill=rgb(221,221,187) MT=0/(1,0,1,0,1)/c(0,0,255)/font3 | "
                                "s2:k6 fill=rgb(128,255,255) MT=0/(1,0,1,0,1)/c(0,0,255)/font3"))
            .onClick(clearText)
            .onShow(clearText));
    table.add(SWidget(0, EWidget::ActionButton, card, 95, 3, 40, 32)
                  .styled("list")
                  .pressMode(1)
                  .look(Looks::custom("s0:k4 fill=rgb(221,221,187) FB=bmp:BACKSPACE(1,0,1,0,0) | "
                                      "s2:k6 fill=rgb(128,255,255) FB=bmp:BACKSPACE(1,0,1,0,0)"))
                  .onClick(backSpace));
    static const char* const digits[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
    for (int key = 0; key < 10; ++key)
        table.add(SWidget(0, EWidget::ActionButton, card, static_cast<int16_t>(1 + 35 * (key % 5)),
                          static_cast<int16_t>(key < 5 ? 42 : 80), 32, 32)
                      .styled("list")
                      .look(Looks::look("LookBeigeTextButton", {}, digits[key]))
                      .onClick(addText, digits[key]));
    table.add(SWidget(0, EWidget::ActionButton, card, 45, 119, 40, 35)
                  .styled("ok")
                  .look(Looks::look("LookSilverIconButton", {"OK"}))
                  .onClick(finished));
    table.add(SWidget(0, EWidget::ActionButton, card, 88, 119, 40, 35)
                  .styled("esc")
                  .look(Looks::look("LookSilverIconButton", {"ESC"}))
                  .onClick(leave));
    table.add(SWidget(0, EWidget::Panel, card, 141, 3, 32, 32)
                  .look(Looks::look("LookIcon", {"SELECTIONBYNUMBER"})));
}

} // namespace UICKR7
