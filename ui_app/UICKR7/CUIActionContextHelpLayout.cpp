// The help window's table: the deck of the help layer and the page card, the page card's dialog
// bar with the close, knob, question-mark and history keys, and the page.
#include "ui_app/UICKR7/CUIActionContextHelp.h"

#include "ui_framework/UIF/CUIFVisualLook.h"

namespace UICKR7
{

namespace contexthelplayout
{

UIF::CUIFPresentationModel* shownModel(UICI::IUIWinAdapter& window)
{
    // The table stores plain functions that receive the general adapter. The unchecked cast holds
    // because this table is built by the constructor of CWinContextHelp, which passes itself as
    // the window; another class must not build from it.
    return static_cast<CUIActionContextHelp::CWinContextHelp&>(window).getModelShown();
}

UIF::CUIFPresentationModel* helpModel(UICI::IUIWinAdapter& window)
{
    // The same cast under the same condition; this model feeds the page in row 13, the other one
    // the deck in row 2.
    return static_cast<CUIActionContextHelp::CWinContextHelp&>(window).getModelHelp();
}

constexpr int kFill = UIF::eAspectFill;
constexpr int kNormal = UIF::eVisualNormal;
constexpr int kDisabled = UIF::eVisualDisabled;
constexpr int kPressed = UIF::eVisualHighlighted;

SWidget panel(int number, int parent, int16_t x, int16_t y, uint16_t width, uint16_t height)
{
    // A row's number is its place in the table, counted from 1, and parent is the number of an
    // earlier row, 0 for the root. Positions are relative to the parent: the bar of row 5 lies at
    // y = 192, so its keys at y = 4 appear 196 below the window's top.
    return SWidget(number, EWidget::Panel, parent, x, y, width, height);
}

SLook picture(const char* name)
{
    // One aspect for the normal state suffices, as these pictures are not keys and have no pressed
    // or disabled look.
    return {SAspect(kNormal, kFill).bitmap(name, centred())};
}

SWidget historyKey(int number, int16_t x, const char* enabled, const char* disabled)
{
    // The parent is fixed to row 5, the dialog bar, so renumbering that row means changing it here
    // too. The pressed look reuses the enabled picture on another fill, while the disabled one
    // swaps the picture.
    return SWidget(number, EWidget::ActionButton, 5, x, 4, 40, 35)
        .styled("scroll")
        .look({SAspect(kNormal, UIF::eAspectButton)
                   .fill(rgb565(0xC618))
                   .modelBitmap(enabled, centred()),
               SAspect(kDisabled).modelBitmap(disabled, centred()),
               SAspect(kPressed, UIF::eAspectButtonOther)
                   .fill(rgb(128, 255, 255))
                   .modelBitmap(enabled, centred())})
        .pressMode(1);
}

} // namespace contexthelplayout

const CWindowLayout& CUIActionContextHelp::CWinContextHelp::layout()
{
    using namespace contexthelplayout;
    // Built on the first call and shared by every help window after it. Rows 10, 11 and 13 are
    // also looked up by number in the window's constructor, for the history keys and the page; a
    // row inserted before them shifts the numbers, and kPreviousRow, kNextRow and kPageRow must
    // follow. Rows 3 and 4 are the two cards of the deck in row 2, the help layer and the page,
    // and its model selects between them.
    static const CWindowLayout table{
        {{"CONTEXTHELP"},
         {"ESC"},
         {"SW_KNOB_SL_KNOB"},
         {"QUESTIONMARK"},
         {"PREVIOUS_PAGE_ENABLED"},
         {"PREVIOUS_PAGE_DISABLED"},
         {"NEXT_PAGE_ENABLED"},
         {"NEXT_PAGE_DISABLED"}},
        {
            panel(1, 0, 0, 0, 320, 234).asContainer().look({SAspect(kNormal, kFill)}),
            SWidget(2, EWidget::CardDeck, 1, 0, 0, 320, 234)
                .bind(SModel::logic(&shownModel))
                .asContainer()
                .look({SAspect(kNormal, kFill).modelText(centredShrink(), black(), 2)})
                .selectMode(0),
            panel(3, 2, 0, 0, 320, 234).look(picture("CONTEXTHELP")),
            panel(4, 2, 0, 0, 320, 234)
                .styled("_wallpaper")
                .asContainer()
                .look({SAspect(kNormal, kFill).fill(rgb565(0xC618)).bitmap(nullptr, centred())}),
            panel(5, 4, 0, 192, 320, 42)
                .styled("_dialogbar")
                .asContainer()
                .look({SAspect(kNormal, kFill).fill(rgb565(0xC618))}),
            panel(6, 5, 0, 0, 320, 1)
                .styled("_delemiter")
                .look({SAspect(kNormal, UIF::eAspectFrame).fill(rgb(128, 128, 128))}),
            SWidget(7, EWidget::ActionButton, 5, 273, 4, 40, 35)
                .named("w0266")
                .styled("esc")
                .look({SAspect(kNormal, UIF::eAspectButton)
                           .fill(rgb(164, 164, 164))
                           .bitmap("ESC", centred()),
                       SAspect(kPressed, UIF::eAspectButtonOther)
                           .fill(rgb(128, 255, 255))
                           .bitmap("ESC", centred())})
                .onClickClose(),
            panel(8, 5, 227, 5, 40, 34).look(picture("SW_KNOB_SL_KNOB")),
            panel(9, 5, 7, 2, 38, 38).look(picture("QUESTIONMARK")),
            historyKey(10, 105, "PREVIOUS_PAGE_ENABLED", "PREVIOUS_PAGE_DISABLED"),
            historyKey(11, 155, "NEXT_PAGE_ENABLED", "NEXT_PAGE_DISABLED"),
            panel(12, 4, 0, 0, 320, 192).asContainer().look({SAspect(kNormal, kFill)}),
            SWidget(13, EWidget::HTMLPanel, 12, 0, 0, 320, 192)
                .bind(SModel::logic(&helpModel))
                .look({SAspect(kNormal, kFill)
                           .fill(rgb(255, 255, 255))
                           .modelText(centredShrink(), black(), 2)}),
        }};
    return table;
}

} // namespace UICKR7
