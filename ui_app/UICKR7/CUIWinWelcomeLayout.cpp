// The welcome window's table and the models and actions its widgets take from the logic half.
#include "ui_app/UICKR7/CUIWinWelcome.h"

#include "parameters/PARI/EParameterId.h"
#include "ui_framework/UIF/CUIFVisualLook.h"
#include "ui_utilities/UICUtil/CUIActionExecuteCmd.h"
#include "ui_utilities/UICUtil/CUIModelVectorParam.h"

namespace UICKR7
{

namespace
{

// Unchecked cast; it holds because build passes the welcome window itself to the builder.
CUIWinWelcome& welcome(UICI::IUIWinAdapter& window)
{
    return static_cast<CUIWinWelcome&>(window);
}

// Its value selects the card of deck 2 whose user value is equal to it.
UIF::CUIFPresentationModel* statusModel(UICI::IUIWinAdapter& window)
{
    return welcome(window).getAppStatusModel();
}

// One item per needle type, the current one selected; an item shows "needle_type_<type>" when
// the pictures have it.
UIF::CUIFPresentationModel* needleModel(UICI::IUIWinAdapter&)
{
    // A new model for each call, built from the two parameters alone, so the window is not needed.
    return new UICUtil::CUIModelVectorParam(PARI::TAV_NEEDLE_TYPES, PARI::TAV_NEEDLE_TYPE_CURRENT,
                                            "needle_type_", nullptr);
}

// Runs when card 24 is shown, which happens only if nobody confirms within the 60 ticks. The
// confirm button jumps to page 2 of deck 21; pages count from 0 (rows 22, 24, 25), so it lands on
// row 25 and skips the script.
UIF::IUIFActionCB* deactivationScript(UICI::IUIWinAdapter&)
{
    return new UICUtil::CUIActionExecuteCmd(CUIWinWelcome::DEACTIVATION_SCRIPT);
}

// Runs when row 25 is shown, the last page of the debug deck, which both the confirmed and the
// unconfirmed path reach.
UIF::IUIFActionCB* startAction(UICI::IUIWinAdapter& window)
{
    return welcome(window).getEnterInitialModeAction();
}

constexpr int kFill = UIF::eAspectFill;
constexpr int kNormal = UIF::eVisualNormal;
constexpr int kPressed = UIF::eVisualHighlighted;

SWidget panel(int number, int parent, int16_t x, int16_t y, uint16_t width, uint16_t height)
{
    return SWidget(number, EWidget::Panel, parent, x, y, width, height);
}

SWidget fullPanel(int number, int parent)
{
    return panel(number, parent, 0, 0, 320, 234);
}

SLook plain()
{
    return {SAspect(kNormal, kFill)};
}

// A fixed text in bold black, centred.
SLook blackText(const char* text)
{
    return {SAspect(kNormal, kFill).text(text, place(1, 0, 1, 0, true), black(), 3)};
}

// The text comes from the parameter the panel is bound to; both splash pages use this look at the
// same place, so the text stays put when the page changes.
SLook welcomeText()
{
    return {SAspect(kNormal, kFill).modelText(place(1, 0, 1, 0, true), rgb(255, 0, 0), 3)};
}

// The wait page over the wallpaper: the hourglass as the model's picture.
SWidget wallpaperWait(int number, float status)
{
    // The parent is always the status deck, row 2. A card carries one user value, so the statuses
    // 2 and 3 need a card each although they look the same.
    return fullPanel(number, 2)
        .styled("_wallpaper")
        .look({SAspect(kNormal, kFill)
                   .fill(rgb565(0xFFE0))
                   .bitmap(nullptr, centred())
                   .modelBitmap("HOURGLASS_SMALL", centred())})
        .userValue(status);
}

} // namespace

// Deck 2 is the switch: status 0 shows row 3, status 1 the splash in row 4, 2 and 3 the rows 18
// and 19, and 4 the debug page in row 20. Row numbers are written by hand and used as parents and
// in selectsPage, so inserting a row means adjusting every reference to the rows after it.
const CWindowLayout& CUIWinWelcome::layout()
{
    // The splash is deck 5 with two pages, rows 6 and 10, whose pictures are paired by thing id.
    // The logo, id 1, is at x 318 on the first page, with only 2 of its 308 pixels inside the
    // width of 320, and at x 8 on the second, where it ends at 316 and is fully visible. The
    // figure, id 2, goes from 102, 22 to 318, -71, where its panel is plain. Changing an id on one
    // page only would break the pair.
    static const CWindowLayout table{
        {{"HOURGLASS_SMALL"}, {"TAV_8"}, {"TAV_QUALLEX"}, {"NEEDLE"}},
        {
            fullPanel(1, 0).asContainer().look({SAspect(kNormal, kFill).fill(rgb(255, 255, 255))}),
            SWidget(2, EWidget::CardDeck, 1, 0, 0, 320, 234)
                .bind(SModel::logic(&statusModel))
                .asContainer()
                .look(plain())
                .selectMode(1),
            fullPanel(3, 2)
                .look({SAspect(kNormal, kFill)
                           .fill(rgb565(0xFFE0))
                           .bitmap("HOURGLASS_SMALL", centred())})
                .userValue(0),
            fullPanel(4, 2).asContainer().look(plain()).userValue(1),
            SWidget(5, EWidget::CardDeck, 4, 0, 0, 320, 209)
                .asContainer()
                .look(plain())
                .slideShow(28, false),
            panel(6, 5, 0, 0, 320, 209).asContainer().look(plain()),
            panel(7, 6, 102, 22, 130, 187)
                .thingId(2)
                .look({SAspect(kNormal, kFill).bitmap("TAV_8", centred())}),
            panel(8, 6, 318, 82, 308, 48)
                .thingId(1)
                .look({SAspect(kNormal, kFill).bitmap("TAV_QUALLEX", centred())}),
            panel(9, 6, 2, 2, 314, 29)
                .bind(SModel::parameter(PARI::TAV_WELCOME_TEXT))
                .look(welcomeText()),
            panel(10, 5, 0, 0, 320, 209).asContainer().look(plain()),
            panel(11, 10, 318, -71, 130, 187).thingId(2).look(plain()),
            panel(12, 10, 8, 82, 308, 48)
                .thingId(1)
                .look({SAspect(kNormal, kFill).bitmap("TAV_QUALLEX", centred())}),
            panel(13, 10, 2, 2, 314, 29)
                .bind(SModel::parameter(PARI::TAV_WELCOME_TEXT))
                .look(welcomeText()),
            panel(14, 4, 2, 142, 229, 90)
                .bind(SModel::parameter(PARI::TAV_NEEDLE_TYPE_CURRENT))
                .asContainer()
                .styled("self")
                .look({SAspect(kNormal, UIF::eAspectChamfered)
                           .fill(rgb(228, 228, 228))
                           .frame(rgb(128, 128, 128))
                           .bitmap("NEEDLE", place(0, 2, 1, 0, false))}),
            SWidget(15, EWidget::List, 14, 18, 1, 175, 88)
                .bind(SModel::logic(&needleModel))
                .asContainer()
                .styled("self")
                .look(plain())
                .scrollStep(1),
            SWidget(16, EWidget::ActionButton, 15, 0, 0, 175, 88)
                .styled("self")
                .look({SAspect(kNormal, UIF::eAspectChamfered)
                           .modelText(place(1, 0, 1, 0, true), black(), 3),
                       SAspect(kPressed, UIF::eAspectChamfered)
                           .modelText(place(1, 0, 1, 0, true), black(), 3)}),
            panel(17, 14, 193, 4, 31, 82)
                .bind(SModel::parameter(PARI::TAV_NEEDLE_TYPE_SIZE_CURRENT))
                .look({SAspect(kNormal, kFill).modelText(place(1, 0, 1, 0, true), black(), 3)}),
            wallpaperWait(18, 2),
            wallpaperWait(19, 3),
            fullPanel(20, 2)
                .asContainer()
                .look({SAspect(kNormal, kFill).fill(rgb(255, 163, 70))})
                .userValue(4),
            SWidget(21, EWidget::CardDeck, 20, 0, 0, 320, 234)
                .asContainer()
                .look(plain())
                .slideShow(60, false),
            fullPanel(22, 21).asContainer().look(plain()),
            SWidget(23, EWidget::ActionButton, 22, 0, 0, 320, 234)
                .look({SAspect(kNormal, UIF::eAspectButton)
                           .text("Confirm Debug Mode!", place(1, 0, 1, 0, true), black(), 3),
                       SAspect(kPressed, UIF::eAspectButtonOther)
                           .text("Confirm Debug Mode!", place(1, 0, 1, 0, true), black(), 2)})
                .selectsPage(21, 2),
            fullPanel(24, 21)
                .look(blackText("Debug Mode deactivated!"))
                .onShow(&deactivationScript),
            fullPanel(25, 21).look(blackText("Starting...")).onShow(&startAction),
        }};
    // The same table serves every build; models and actions are obtained through the functions
    // above, so it keeps nothing of a particular window.
    return table;
}

} // namespace UICKR7
