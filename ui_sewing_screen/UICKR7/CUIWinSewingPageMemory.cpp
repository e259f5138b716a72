// Card 7 of the sewing window's page stack, the combination memory: three tabs choose the file
// action (open, store, delete) on the sewing control's file action model, which is the selector of
// the deck below them; showing a card puts the sewing control into its file mode, and each card
// lists the "MyCombination" catalogue's entries (open and delete by 4, store by 3) with its scroll
// buttons and an escape that leaves the file mode. Touching an entry hands it to the sewing
// control; the open and store entries then return to the main page, the delete entries leave the
// page shown. The store card shows the combination as a strip and, while it has unsaved changes,
// a store sign blinking every 22 ticks. The bar at the top right shows the device's free space.
// While the pattern selection is locked (type 5) the tabs and entries are disabled.
//
// Rows: 1 panel, 2 file action deck; 3 to 15 the open card (4 list, 5 to 12 entries with their
// icons, 13 up, 14 down, 15 escape); 16 to 35 the store card (17 list, 18 to 23 entries, 24 up,
// 25 down, 26 escape, 27 strip, 28 modified deck, 29 its empty card, 30 its modified card,
// 31 blink deck, 32 sign card, 33 store sign, 34 foot sign, 35 blank card); 36 to 48 the delete
// card (37 list, 38 to 45 entries, 46 up, 47 down, 48 escape); 49 memory icon, 50 tab list with
// 51 to 53 its tabs, 54 capacity panel, 55 used-space field, 56 free-space bar.
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingLayout.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingLooks.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingPageLogic.h"
#include "ui_subapps/UICSew/CUICSewControl.h"
#include "ui_subapps/UICSew/CUICSewStitchSnapshotCombination.h"
#include "ui_subapps/UICSew/CUICSewWin.h"
#include "ui_utilities/UICI/IUIAction.h"
#include "ui_utilities/UICUtil/CUIStorageDeviceCatalog.h"

namespace UICKR7
{

// Named, not anonymous: the pages are compiled together.
namespace memorypage
{

using Looks = CUIWinSewingLooks;

constexpr int FileActionDeckRow = 2;
constexpr int BlinkTicks = 22;

using SewPage::sewWin;

UICUtil::CUIStorageDeviceCatalog& myCombination(UICI::IUIWinAdapter& window)
{
    UICUtil::CUIStorageDeviceCatalog* catalog = sewWin(window).getCatalogMyCombination();
    TCSI_ASSERT_TEXT(catalog != nullptr, "the sewing window has no combination catalogue");
    return *catalog;
}

UIF::CUIFPresentationModel* fileAction(UICI::IUIWinAdapter& window)
{
    return sewWin(window).getModelFileAction();
}

UIF::CUIFPresentationModel* catalogue(UICI::IUIWinAdapter& window)
{
    return &myCombination(window);
}

UIF::CUIFPresentationModel* freeSpace(UICI::IUIWinAdapter& window)
{
    return myCombination(window).getFreeSpaceModel();
}

UIF::CUIFPresentationModel* combinationModified(UICI::IUIWinAdapter& window)
{
    return sewWin(window).getModelIsCombiModified();
}

UIF::CUIFPresentationModel* combination(UICI::IUIWinAdapter& window)
{
    return sewWin(window).getStitchSnapshotCombination();
}

UIF::CUIFPresentationModel* selectionType(UICI::IUIWinAdapter& window)
{
    return sewWin(window).getModelPatternSelectionType();
}

UIF::IUIFActionCB* loadMode(UICI::IUIWinAdapter& window)
{
    return sewWin(window).getActionModeLoadNewCombination();
}

UIF::IUIFActionCB* storeMode(UICI::IUIWinAdapter& window)
{
    return sewWin(window).getActionModeOverwriteCombination();
}

UIF::IUIFActionCB* deleteMode(UICI::IUIWinAdapter& window)
{
    return sewWin(window).getActionModeDeleteCombination();
}

UIF::IUIFActionCB* escape(UICI::IUIWinAdapter& window)
{
    return sewWin(window).getActionEscape();
}

// The rows of one card: its panel, the entry list with its entries (each with its icon), the
// scroll buttons and the escape button, numbered from the card's row on.
struct SCard
{
    int row;
    ActionFactory mode;
    int16_t listY;
    uint16_t listHeight;
    int step;
    const char* icon;
    int16_t iconX;
    int16_t iconY;
    uint16_t iconWidth;
    uint16_t iconHeight;
};

void addCard(CUIWinSewingPages::SPage& rows, const SCard& card)
{
    int number = card.row;
    rows.push_back(SWidget(number++, EWidget::Panel, FileActionDeckRow, 0, 0, 320, 190)
                       .asContainer()
                       .look(Looks::look("LookPlain"))
                       .onShow(card.mode));
    const int list = number++;
    const int up = list + 1 + 2 * card.step;
    rows.push_back(SWidget(list, EWidget::List, card.row, 5, card.listY, 266, card.listHeight)
                       .bind(SModel::logic(catalogue))
                       .asContainer()
                       .styled("list")
                       .scrollStep(card.step)
                       .scrollKeys(up, up + 1)
                       .look(Looks::look("LookPlain")));
    for (int k = 0; k < card.step; ++k)
    {
        const int entry = number++;
        rows.push_back(
            SWidget(entry, EWidget::ActionButton, list, 0, static_cast<int16_t>(44 * k), 266, 40)
                .asContainer()
                .look(Looks::look("LookBeigeModelTextLeftButton"))
                .enabledBy(selectionType));
        rows.push_back(SWidget(number++, EWidget::Panel, entry, card.iconX, card.iconY,
                               card.iconWidth, card.iconHeight)
                           .look(Looks::look("LookIcon", {card.icon})));
    }
    rows.push_back(SWidget(number++, EWidget::ActionButton, card.row, 275, 53, 40, 40)
                       .styled("scroll")
                       .named("w0326")
                       .pressMode(1)
                       .look(Looks::look("LookPinkModelIconButton",
                                         {"SCROLLUP", "SCROLL_UP_DISABLED", "SCROLLUP"})));
    rows.push_back(SWidget(number++, EWidget::ActionButton, card.row, 275, 97, 40, 40)
                       .styled("scroll")
                       .named("w0219")
                       .pressMode(1)
                       .look(Looks::look("LookPinkModelIconButton",
                                         {"SCROLLDOWN", "SCROLL_DOWN_DISABLED", "SCROLLDOWN"})));
    rows.push_back(SWidget(number++, EWidget::ActionButton, card.row, 275, 141, 40, 40)
                       .look(Looks::look("LookGreyIconButtonKeepIcon", {"ESC", "ESC"}))
                       .onClick(escape));
}

SWidget tab(int number, int16_t x, const char* help, const char* look, const char* icon, int card)
{
    return SWidget(number, EWidget::ActionButton, 50, x, 0, 42, 40)
        .named(help)
        .look(Looks::look(look, {icon, icon}))
        .enabledBy(selectionType)
        .selectsPage(FileActionDeckRow, card);
}

} // namespace memorypage

CUIWinSewingPages::SPage CUIWinSewingPages::memoryPage()
{
    using namespace memorypage;
    SPage rows{dialogPanel(), SWidget(FileActionDeckRow, EWidget::CardDeck, 1, 0, 50, 320, 190)
                                  .bind(SModel::logic(fileAction))
                                  .asContainer()
                                  .selectMode(0)
                                  .look(Looks::look("LookPlain"))};
    addCard(rows, {3, loadMode, 9, 174, 4, "FOLDER", 235, 7, 28, 27});
    addCard(rows, {16, storeMode, 53, 130, 3, "STORE", 243, 10, 20, 20});
    rows.push_back(SWidget(27, EWidget::Panel, 16, 6, 14, 236, 34)
                       .bind(SModel::logic(combination))
                       .styleWord(UICSew::CUICSewStitchSnapshot::SSF_LANDSCAPE_FIT)
                       .look(Looks::look("LookPlain")));
    rows.push_back(SWidget(28, EWidget::CardDeck, 16, 243, 16, 30, 30)
                       .bind(SModel::logic(combinationModified))
                       .asContainer()
                       .selectMode(0)
                       .look(Looks::look("LookPlain")));
    rows.push_back(SWidget(29, EWidget::Panel, 28, 0, 0, 30, 30).look(Looks::look("LookPlain")));
    rows.push_back(
        SWidget(30, EWidget::Panel, 28, 0, 0, 30, 30).asContainer().look(Looks::look("LookPlain")));
    rows.push_back(SWidget(31, EWidget::CardDeck, 30, 0, 0, 30, 30)
                       .asContainer()
                       .selectMode(0)
                       .slideShow(BlinkTicks, true)
                       .look(Looks::look("LookPlain")));
    rows.push_back(
        SWidget(32, EWidget::Panel, 31, 0, 0, 30, 30).asContainer().look(Looks::look("LookPlain")));
    rows.push_back(
        SWidget(33, EWidget::Panel, 32, 0, 0, 30, 22).look(Looks::look("LookIcon", {"STORE"})));
    rows.push_back(SWidget(34, EWidget::Panel, 32, 8, 17, 13, 13)
                       .look(Looks::look("LookIcon", {"LOWERPRESSERFOOT"})));
    rows.push_back(SWidget(35, EWidget::Panel, 31, 0, 0, 30, 30).look(Looks::look("LookPlain")));
    addCard(rows, {36, deleteMode, 9, 173, 4, "DELETE", 239, 6, 23, 29});
    rows.push_back(SWidget(49, EWidget::Panel, 1, 3, 13, 30, 30)
                       .look(Looks::look("LookModelIcon", {"MEMORYSEWING"})));
    rows.push_back(SWidget(50, EWidget::List, 1, 34, 7, 153, 40)
                       .asContainer()
                       .styled("list")
                       .scrollStep(1)
                       .modelFrom(FileActionDeckRow)
                       .look(Looks::look("LookPlain")));
    rows.push_back(tab(51, 4, "w4636", "LookSilverModelIconButtonShrink", "FOLDER", 0));
    rows.push_back(tab(52, 55, "w4635", "LookSilverModelIconButtonShrink", "STORE", 1));
    rows.push_back(tab(53, 106, "w4637", "LookSilverModelIconButton", "DELETE", 2));
    rows.push_back(SWidget(54, EWidget::Panel, 1, 213, 12, 100, 32)
                       .asContainer()
                       .look(Looks::custom("s0:k2 FB=bmp:TAV_FREE_CAPACITY(0,0,1,0,0)")));
    rows.push_back(SWidget(55, EWidget::Panel, 54, 27, 8, 70, 16)
                       .look(Looks::custom("s0:k2 fill=rgb(255,24,0)")));
    rows.push_back(SWidget(56, EWidget::BarGraph, 54, 27, 8, 70, 16)
                       .bind(SModel::logic(freeSpace))
                       .look(Looks::custom(
                           "s0:k2 frame=rgb(128,128,128) FT='%'/(2,18,1,0,1)/c(0,0,0)/font2 "
                           "MT=0/(2,3,1,0,1)/c(0,0,0)/font2 | "
                           "s2:k2 fill=rgb(0,255,0) frame=rgb(0,255,0) "
                           "FT='%'/(1,0,1,0,1)/c(0,0,0)/font2 MT=0/(1,0,1,0,1)/c(0,0,0)/font2 | "
                           "s3:k7 fill=rgb(255,0,0) frame=rgb(128,128,128) "
                           "FT='%'/(2,30,1,0,1)/c(0,0,0)/font2 MT=0/(2,5,1,0,1)/c(0,0,0)/font2")));
    for (size_t i = 0; i < rows.size(); ++i)
        TCSI_ASSERT_TEXT(rows[i].number == static_cast<int>(i) + 1,
                         "memory page rows out of their numbering");
    return rows;
}

} // namespace UICKR7
