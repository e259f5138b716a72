// The standard service test page's rows; see the header.
#include "ui_service_screen/UICKR7/CUIWinServiceTestPage.h"

#include "ui_service_screen/UICKR7/CUIWinServiceLooks.h"
#include "ui_service_screen/UICKR7/CUIWinServicePageLogic.h"

#include <string>

namespace UICKR7
{

// Builds the table from the page's three texts and note position; everything else is fixed.
// Start/stop, the two confirmations and the status line reach the window's logic through SrcPage
// functions passed by name, not called here.
CUIWinServiceLayout::SPage CUIWinServiceTestPage::page(const SPage& page)
{
    // The wording is part of the look column's name: the title 5a Motoric asks for title bar "5a
    // Motoric", so rewording a title or note asks for another column.
    const std::string title = std::string("title bar \"") + page.title + "\"";
    const std::string note = std::string("note \"") + page.note + "\"";
    auto look = [](const char* column) { return CUIWinServiceLooks::look("test page", column); };
    // Rows stand in ERow order, 1 to 7, so a group's own rows start at 8. A note is 50 high, so
    // noteY up to 144 keeps it above the status line at 194.
    return {
        CUIWinServiceLayout::card(),
        SWidget(eTitle, EWidget::Panel, ePage, 10, 8, 300, 30).look(look(title.c_str())),
        SWidget(eTile, EWidget::ValueButton, ePage, 132, 41, 55, 50)
            .bind(SModel::logic(SrcPage::startStopModel))
            .look(look(page.tileLook)),
        SWidget(eNote, EWidget::Panel, ePage, page.noteX, page.noteY, 294, 50)
            .look(look(note.c_str())),
        SWidget(eOK, EWidget::ActionButton, ePage, 223, 196, 40, 35)
            .bind(SModel::logic(SrcPage::okConfirmationModel))
            .look(look("model bitmap button `OK`"))
            .onClick(SrcPage::confirmOK),
        SWidget(eESC, EWidget::ActionButton, ePage, 273, 196, 40, 35)
            .bind(SModel::logic(SrcPage::cancelConfirmationModel))
            .look(look("model bitmap button `ESC`"))
            .onClick(SrcPage::confirmCancel),
        SWidget(eStatus, EWidget::Panel, ePage, 0, 194, 218, 40)
            .bind(SModel::logic(SrcPage::scriptRunner))
            .look(look("model text")),
    };
}

} // namespace UICKR7
