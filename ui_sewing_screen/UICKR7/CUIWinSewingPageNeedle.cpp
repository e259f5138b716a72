// Card 4 of the sewing window's page stack, the needle and stitch plate page: the fitted needle
// (TAV_NEEDLE_WIDTH) and stitch plate (TAV_STITCH_PLATE_WIDTH) as buttons that each write one
// fixed value and stand out while the parameter holds it. The value a needle button writes is
// the width the stitch drawings and the width limit use, not its label: the twin "3.0" writes
// 3.42, the triple "3.0" 3.51. ESC saves both parameters when it shows and asks for them again
// when touched; its click to page 0, and OK's, are in the navigation list.
#include "parameters/PARI/EParameterId.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingLayout.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingLooks.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingPageLogic.h"

namespace UICKR7
{

namespace sewingneedlepage
{

using Looks = CUIWinSewingLooks;

constexpr int Needle = PARI::TAV_NEEDLE_WIDTH;
constexpr int Plate = PARI::TAV_STITCH_PLATE_WIDTH;
constexpr int NeedlePanelRow = 2;

// A button that writes its value into the parameter: no wrap, no step.
SWidget choice(int row, int parent, int16_t x, int16_t y, uint16_t width, uint16_t height,
               int parameter, float value, SLook look)
{
    return SWidget(row, EWidget::ValueButton, parent, x, y, width, height)
        .bind(SModel::parameter(parameter))
        .look(std::move(look))
        .step(0.0f)
        .fixedValue(value)
        .wrap(false);
}

SWidget needle(int row, int16_t x, int16_t y, const char* helpName, const char* label, float value)
{
    return choice(row, NeedlePanelRow, x, y, 40, 38, Needle, value,
                  Looks::look("LookTextButton", {}, label))
        .named(helpName);
}

SWidget iconNeedle(int row, int parent, int16_t x, int16_t y, const char* picture, float value)
{
    return choice(row, parent, x, y, 40, 38, Needle, value,
                  Looks::look("LookModelIconButton", {picture, picture}));
}

SWidget plate(int row, int16_t x, const char* picture, float value)
{
    return choice(row, 1, x, 173, 59, 58, Plate, value,
                  Looks::look("LookModelIconButton", {picture, picture}))
        .styled("list");
}

} // namespace sewingneedlepage

CUIWinSewingPages::SPage CUIWinSewingPages::needlePage()
{
    using namespace sewingneedlepage;
    using SewPage::restoreParams;
    using SewPage::saveParams;
    return {
        dialogPanel().named("w0226"),
        SWidget(NeedlePanelRow, EWidget::Panel, 1, 0, 0, 320, 173)
            .asContainer()
            .styled("list")
            .look(Looks::custom("s0:k2 FB=bmp:NEEDLELIMITATION(1,0,1,0,0)")),
        needle(3, 48, 20, "t098", "1.0", 1.17f),
        needle(4, 92, 20, "t098", "1.6", 1.8f),
        needle(5, 136, 20, "t098", "2.0", 2.25f),
        needle(6, 180, 20, "t098", "2.5", 2.97f),
        needle(7, 48, 61, "t098", "3.0", 3.42f),
        needle(8, 92, 61, "t098", "4.0", 4.41f),
        needle(9, 239, 39, "t056", "3.0", 3.51f),
        iconNeedle(10, NeedlePanelRow, 136, 111, "WINGNEEDLE", 1.98f).named("t005"),
        iconNeedle(11, NeedlePanelRow, 180, 111, "TWINHO", 5.49f).named("t005"),
        SWidget(12, EWidget::Panel, NeedlePanelRow, 39, 109, 44, 42)
            .asContainer()
            .look(Looks::custom("s0:k7 fill=rgb(0,255,0) frame=rgb(0,255,0)")),
        iconNeedle(13, 12, 2, 2, "STANDARDNEEDLE", 0.0f),
        needle(14, 136, 61, "t098", "6.0", 6.5f),
        needle(15, 180, 61, "t098", "8.0", 9.0f),
        SWidget(16, EWidget::Panel, 1, 2, 199, 30, 30)
            .look(Looks::look("LookIcon", {"SECURITYNEEDLELIMITATION"})),
        SWidget(17, EWidget::ActionButton, 1, 223, 196, 40, 35)
            .look(Looks::look("LookGreyIconButton", {"OK"})),
        SWidget(18, EWidget::ActionButton, 1, 273, 196, 40, 35)
            .named("w0266")
            .look(Looks::look("LookGreyIconButton", {"ESC"}))
            .onShow(saveParams<Needle, Plate>)
            .onClick(restoreParams),
        plate(19, 97, "STITCHPLATE5.5MM", 5.5f),
        plate(20, 34, "STITCHPLATE0MM", 0.0f),
        plate(21, 160, "STITCHPLATE9MM", 9.0f),
    };
}

} // namespace UICKR7
