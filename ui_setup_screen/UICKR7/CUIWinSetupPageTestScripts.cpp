// The setup window's test scripts page, card 9 of the page deck, a debug facility: the scripts of
// the archive "testscripts.zip" in a list of four entries, four to a scroll, each with its
// picture and its status line. Touching an entry runs its script, touching it again while it runs
// aborts it; while one runs the others do nothing (the window logic's file list model, in run
// mode). ESC only returns to the main menu, so a running script goes on.
//
// Rows: 1 panel, 2 ESC, 3 list with its items 4 to 7, 8 scroll up, 9 scroll down, 10 caption.
#include "ui_app/UICKR7/CWindowFrame.h"
#include "ui_setup_screen/UICKR7/CUIWinSetupLayout.h"
#include "ui_setup_screen/UICKR7/CUIWinSetupLooks.h"
#include "ui_setup_screen/UICKR7/CUIWinSetupPageLogic.h"
#include "ui_utilities/UICUtil/CUIModelFileContainer.h"

namespace UICKR7
{

// Named, not anonymous: the pages are compiled together.
namespace SetupTestScriptsPage
{

const char* const Archive = "testscripts.zip";

// The list's model: a new list of the archive's scripts, which run when selected.
UIF::CUIFPresentationModel* scripts(UICI::IUIWinAdapter& window)
{
    UICUtil::CUIModelFileContainer* model =
        SetupPage::setupWin(window).createFileListModel(Archive);
    TCSI_ASSERT_TEXT(model != nullptr, "setup window logic makes no script list");
    return model;
}

// An entry shows its file's picture and status line, cyan while pressed, green while it runs.
const char* const ItemLook = "s0:k4 fill=565:0xc618 MT=0/(0,5,1,0,1)/c(0,0,0)/font3 "
                             "MB=bmp:null(0,3,1,0,1) | "
                             "s2:k6 fill=rgb(0,255,255) MT=0/(0,5,1,0,1)/c(0,0,255)/font3 "
                             "MB=bmp:null(0,3,1,0,1) | "
                             "s3:k4 fill=rgb(0,255,0) MT=0/(0,5,1,0,1)/c(0,0,0)/font3 "
                             "MB=bmp:null(0,3,1,0,1)";

SWidget scrollKey(int number, bool up)
{
    const char* look = up ? "s0:k4 fill=rgb(255,153,187) MB=bmp:SCROLLUP(1,0,0,12,0) | "
                            "s1:MB=bmp:SCROLL_UP_DISABLED(1,0,0,12,0) | "
                            "s2:k6 fill=rgb(128,255,255) MB=bmp:SCROLLUP(1,0,0,12,0)"
                          : "s0:k4 fill=rgb(255,153,187) MB=bmp:SCROLLDOWN(1,0,2,12,0) | "
                            "s1:MB=bmp:SCROLL_DOWN_DISABLED(1,0,2,12,0) | "
                            "s2:k6 fill=rgb(128,255,255) MB=bmp:SCROLLDOWN(1,0,2,12,0)";
    return CWindowFrame::scrollKey(number, 1, up, 276, up ? 49 : 92, 42, 40)
        .look(CUIWinSetupLooks::custom(look));
}

} // namespace SetupTestScriptsPage

CUIWinSetupLayout::SPage CUIWinSetupPages::testScripts()
{
    using namespace SetupTestScriptsPage;
    using Looks = CUIWinSetupLooks;
    SWidget esc = escKey(2, 1);
    esc.y = 196;
    SPage page{
        cardPanel(9).look(Looks::custom("s0:k1 fill=565:0xffe0")),
        esc,
        SWidget(3, EWidget::List, 1, 4, 3, 271, 173)
            .bind(SModel::created(scripts))
            .asContainer()
            .styled("list")
            .scrollStep(4)
            .scrollKeys(8, 9)
            .look(Looks::look("Plain")),
    };
    for (int item = 0; item < 4; ++item)
        page.push_back(SWidget(4 + item, EWidget::ActionButton, 3, 0,
                               static_cast<int16_t>(2 + 43 * item), 269, 40)
                           .look(Looks::custom(ItemLook)));
    page.push_back(scrollKey(8, true));
    page.push_back(scrollKey(9, false));
    // The caption quotes the archive's name, which the look notation cannot write.
    page.push_back(SWidget(10, EWidget::Panel, 1, 6, 198, 258, 32)
                       .look({SAspect(0, 1).text("Test Scripts in 'testscripts.zip'",
                                                 place(0, 0, 1, 0, true), black(), 3)}));
    return page;
}

} // namespace UICKR7
