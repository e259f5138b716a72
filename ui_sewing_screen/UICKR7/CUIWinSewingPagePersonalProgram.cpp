// Card 13 of the sewing window's page stack, the personal programs: the folders of the storage
// device "Personal", each a collection of stitch patterns, through the personal catalogue. An
// inner deck holds the program list (card 0, six at a time; showing it opens "Personal", touching
// a program opens it and shows card 1) and the program's content (card 1): the header that renames
// the program (SEW_PATTERN_ID), the add cell that adds the selected stitch and returns to the main
// page, with the store sign blinking every 18 ticks, eleven cells of the program's patterns, each
// removing its pattern when touched, and the back button to card 0. The dialog bar shows the
// selected stitch beside the personal-program picture; ESC returns to the main page.
//
// A pattern cell runs the remove action before the list's item action selects the touched
// pattern: the sewing control takes the remove event once the touch is over and deletes the
// catalogue's selected node then, so the touched pattern is the one removed.
//
// Rows: 1 panel, 2 dialog bar, 3 delimiter, 4 ESC, 5 title, 6 selected stitch, 7 inner deck;
// card 0: 8 list card, 9 list frame, 10 up, 11 down, 12 program list, 13 to 18 program cells;
// card 1: 19 content card, 20 back, 21 pattern list, 22 add cell frame (a plain child of the list),
// 23 add button, 24 store blinker, 25 blank card, 26 store card, 27 to 37 pattern cells, 38 up,
// 39 down, 40 program header.
#include "parameters/PARI/CParameter.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingLayout.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingLooks.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingPageLogic.h"
#include "ui_subapps/UICSew/CUICSewControl.h"
#include "ui_subapps/UICSew/CUICSewWin.h"
#include "ui_utilities/UICI/IUIAction.h"
#include "ui_utilities/UICUtil/CUIStorageDeviceCatalog.h"

namespace UICKR7
{

// Named, not anonymous: the pages are compiled together.
namespace personalprogrampage
{

using Looks = CUIWinSewingLooks;

constexpr int InnerDeckRow = 7;
constexpr int SewPatternId = 18;
constexpr int BlinkTicks = 18;

using SewPage::sewWin;

UICUtil::CUIStorageDeviceCatalog& personal(UICI::IUIWinAdapter& window)
{
    UICUtil::CUIStorageDeviceCatalog* catalog = sewWin(window).getCatalogPersonal();
    TCSI_ASSERT_TEXT(catalog != nullptr, "the sewing window has no personal catalogue");
    return *catalog;
}

UIF::CUIFPresentationModel* catalogue(UICI::IUIWinAdapter& window)
{
    return &personal(window);
}

UIF::CUIFPresentationModel* selectedFolder(UICI::IUIWinAdapter& window)
{
    return personal(window).getSelectedFolderModel();
}

UIF::CUIFPresentationModel* selectedStitch(UICI::IUIWinAdapter& window)
{
    return sewWin(window).getControl()->getModelSelectedStitch();
}

UIF::CUIFPresentationModel* selectionType(UICI::IUIWinAdapter& window)
{
    return sewWin(window).getModelPatternSelectionType();
}

UIF::IUIFActionCB* openDevice(UICI::IUIWinAdapter& window, const char* device)
{
    return personal(window).createOpenDeviceAction(device, PARI::CParameterPtr());
}

UIF::IUIFActionCB* renameProgram(UICI::IUIWinAdapter& window)
{
    return personal(window).getSelectedFolderModel()->createChangePropertyAction(SewPatternId);
}

UIF::IUIFActionCB* addPattern(UICI::IUIWinAdapter& window)
{
    return sewWin(window).getActionAddPatternToPersonalProgram();
}

UIF::IUIFActionCB* removePattern(UICI::IUIWinAdapter& window)
{
    return sewWin(window).getActionRemovePatternFromPersonalProgram();
}

// Shown, the list card has the catalogue list the top folder of "Personal".
SAction openPersonal()
{
    SAction open{SAction::eShow, SAction::eLogic};
    open.textFactory = openDevice;
    open.text = "Personal";
    return open;
}

SWidget arrow(int number, int parent, int16_t x, int16_t y, bool up)
{
    return SWidget(number, EWidget::ActionButton, parent, x, y, 35, 32)
        .styled("scroll")
        .named(up ? "w0326" : "w0219")
        .pressMode(1)
        .look(up ? Looks::look("LookBlueModelIconButton",
                               {"SCROLLUP", "SCROLL_UP_DISABLED", "SCROLLUP"})
                 : Looks::look("LookBlueModelIconButton",
                               {"SCROLLDOWN", "SCROLL_DOWN_DISABLED", "SCROLLDOWN"}));
}

SWidget panel(int number, int parent, int16_t x, int16_t y, uint16_t w, uint16_t h)
{
    return SWidget(number, EWidget::Panel, parent, x, y, w, h).look(Looks::look("LookPlain"));
}

} // namespace personalprogrampage

CUIWinSewingPages::SPage CUIWinSewingPages::personalProgramPage()
{
    using namespace personalprogrampage;
    SPage rows{
        dialogPanel(),
        panel(2, 1, 0, 192, 320, 42).asContainer().styled("_dialogbar"),
        SWidget(3, EWidget::Panel, 2, 0, 0, 320, 1)
            .styled("_delemiter")
            .look(Looks::look("LookDarkGrey")),
        SWidget(4, EWidget::ActionButton, 2, 273, 4, 40, 35)
            .styled("esc")
            .look(Looks::look("LookGreyIconButton", {"ESC"})),
        SWidget(5, EWidget::Panel, 2, 3, 2, 84, 39)
            .asContainer()
            .look(Looks::custom("s0:k1 FB=bmp:PERSONALPROGRAMCUSTOMIZE(2,4,1,0,1) "
                                "MB=bmp:ARROW_SMALL_RIGHT(2,6,1,0,0)")),
        panel(6, 5, 0, 0, 33, 39).bind(SModel::logic(selectedStitch)),
        SWidget(InnerDeckRow, EWidget::CardDeck, 1, 0, 0, 320, 191)
            .asContainer()
            .selectMode(0)
            .look(Looks::look("LookPlain")),
        // Card 0: the programs.
        panel(8, InnerDeckRow, 0, 0, 320, 191).asContainer().action(openPersonal()),
        panel(9, 8, 72, 17, 205, 162).asContainer(),
        arrow(10, 9, 160, 40, true),
        arrow(11, 9, 160, 95, false),
        SWidget(12, EWidget::List, 9, 12, 2, 145, 160)
            .look(Looks::look("LookPlain"))
            .asContainer()
            .styled("list")
            .scrollStep(6)
            .scrollKeys(10, 11)
            .bind(SModel::logic(catalogue)),
    };
    int number = 13;
    for (int16_t y : {2, 55, 108})
        for (int16_t x : {3, 74})
            rows.push_back(SWidget(number++, EWidget::ActionButton, 12, x, y, 69, 50)
                               .named("w0425")
                               .look(Looks::look("LookBlueModelTextButtonSelectable"))
                               .selectsPage(InnerDeckRow, 1));

    // Card 1: the opened program.
    rows.push_back(panel(19, InnerDeckRow, 0, 0, 320, 191).asContainer());
    rows.push_back(
        SWidget(20, EWidget::ActionButton, 19, 242, 3, 32, 32)
            .named("w0116")
            .look(Looks::look("LookSilverModelIconButton", {"DIRECTORYUP", "DIRECTORYUP"}))
            .selectsPage(InnerDeckRow, 0));
    rows.push_back(SWidget(21, EWidget::List, 19, 85, 35, 154, 156)
                       .look(Looks::look("LookPlain"))
                       .asContainer()
                       .styled("list")
                       .scrollStep(11)
                       .scrollKeys(38, 39)
                       .bind(SModel::logic(catalogue)));
    rows.push_back(panel(22, 21, 2, 2, 35, 49).asContainer().plainChild());
    rows.push_back(
        SWidget(23, EWidget::ActionButton, 22, 0, 0, 35, 49)
            .bind(SModel::logic(selectedStitch))
            .asContainer()
            .styled("self")
            .look(Looks::custom("s0:k4 fill=rgb(128,255,255) MT=0/(2,2,0,1,1)/c(0,0,0)/font2 "
                                "MB=bmp:null(1,0,0,13,0) | s1:FB=bmp:FORBIDDEN(0,2,0,2,0) | "
                                "s2:k6 fill=rgb(128,255,255) MT=0/(2,2,0,1,1)/c(0,0,0)/font3 "
                                "MB=bmp:null(1,0,0,15,0)"))
            .enabledBy(selectionType)
            .onClick(addPattern));
    rows.push_back(SWidget(24, EWidget::CardDeck, 23, 8, 15, 22, 22)
                       .asContainer()
                       .slideShow(BlinkTicks, true)
                       .look(Looks::look("LookPlain")));
    rows.push_back(panel(25, 24, 0, 0, 22, 22));
    rows.push_back(
        SWidget(26, EWidget::Panel, 24, 0, 0, 22, 22).look(Looks::look("LookIcon", {"STORE"})));
    number = 27;
    const std::pair<int16_t, int16_t> places[] = {{41, 2},   {79, 2},   {117, 2},  {2, 54},
                                                  {41, 54},  {79, 54},  {117, 54}, {2, 106},
                                                  {41, 106}, {79, 106}, {117, 106}};
    for (const auto& [x, y] : places)
        rows.push_back(
            SWidget(number++, EWidget::ActionButton, 21, x, y, 35, 49)
                .look(Looks::look("LookBlueModelTextIconCellButton", {"DELETE", "FORBIDDEN"}))
                .onClick(removePattern));
    rows.push_back(arrow(38, 19, 242, 74, true));
    rows.push_back(arrow(39, 19, 242, 123, false));
    rows.push_back(
        SWidget(40, EWidget::ActionButton, 19, 87, 3, 151, 32)
            .bind(SModel::logic(selectedFolder))
            .look(Looks::custom("s0:k4 fill=565:0xc618 MT=0/(1,0,1,0,1)/c(0,0,0)/font2 "
                                "MB=bmp:null(0,4,1,0,1) | "
                                "s2:k6 fill=rgb(128,255,255) "
                                "MT=0/(1,0,1,0,1)/c(0,0,0)/font2 MB=bmp:null(0,4,1,0,1)"))
            .onClick(renameProgram));
    for (size_t i = 0; i < rows.size(); ++i)
        TCSI_ASSERT_TEXT(rows[i].number == static_cast<int>(i) + 1,
                         "personal program page rows out of their numbering");
    return rows;
}

} // namespace UICKR7
