#include "ui_app/UICKR7/CWindowFrame.h"

#include "ui_framework/UIF/CUIFClickable.h"
#include "ui_framework/UIF/CUIFVisualLook.h"

namespace UICKR7
{

namespace
{
SLook framePlain()
{
    return {SAspect(UIF::eVisualNormal, UIF::eAspectFill)};
}
} // namespace

SWidget CWindowFrame::root(int number, int kind, const char* picture)
{
    return SWidget(number, EWidget::Panel, 0, 0, 0, WIDTH, HEIGHT)
        .asContainer()
        .styled("_wallpaper")
        .look({SAspect(UIF::eVisualNormal, kind).fill(rgb565(0xFFE0)).bitmap(picture, centred())});
}

SWidget CWindowFrame::pageDeck(int number, int parent, ModelFactory model)
{
    return SWidget(number, EWidget::CardDeck, parent, 0, 0, WIDTH, HEIGHT)
        .bind(SModel::logic(model))
        .asContainer()
        .styled("default")
        .look(framePlain());
}

SWidget CWindowFrame::page(int number, int parent, bool container, const char* picture)
{
    SWidget row(number, EWidget::Panel, parent, 0, 0, WIDTH, HEIGHT);
    if (container)
        row.asContainer();
    if (picture)
        return row.look({SAspect(UIF::eVisualNormal, UIF::eAspectFill).bitmap(picture, centred())});
    return row.look(framePlain());
}

SWidget CWindowFrame::dialogBar(int number, int parent, bool low)
{
    return SWidget(number, EWidget::Panel, parent, 0, low ? 198 : 192, WIDTH, low ? 36 : 42)
        .asContainer()
        .styled("_dialogbar")
        .look(framePlain());
}

SWidget CWindowFrame::delimiter(int number, int parent)
{
    return SWidget(number, EWidget::Panel, parent, 0, 0, WIDTH, 1)
        .styled("_delemiter")
        .look({SAspect(UIF::eVisualNormal, UIF::eAspectFrame).fill(rgb(128, 128, 128))});
}

SWidget CWindowFrame::escKey(int number, int parent, const SKeyLook& look, bool small)
{
    return SWidget(number, EWidget::ActionButton, parent, small ? 277 : 273, small ? 3 : 4, 40,
                   small ? 31 : 35)
        .styled("esc")
        .look(keyLook("ESC", look));
}

SWidget CWindowFrame::okKey(int number, int parent, const SKeyLook& look)
{
    return SWidget(number, EWidget::ActionButton, parent, 223, 4, 40, 35)
        .styled("ok")
        .look(keyLook("OK", look));
}

SWidget CWindowFrame::box(int number, int parent, int16_t x, int16_t y, uint16_t width,
                          uint16_t height, SColour frame)
{
    return SWidget(number, EWidget::Panel, parent, x, y, width, height)
        .styled("_box")
        .look({SAspect(UIF::eVisualNormal, UIF::eAspectChamfered).frame(frame)});
}

SWidget CWindowFrame::scrollKey(int number, int parent, bool up, int16_t x, int16_t y,
                                uint16_t width, uint16_t height, SColour fill)
{
    return SWidget(number, EWidget::ActionButton, parent, x, y, width, height)
        .styled("scroll")
        .named(up ? SCROLL_UP_NAME : SCROLL_DOWN_NAME)
        .look(steppingKeyLook(up ? "SCROLLUP" : "SCROLLDOWN",
                              up ? "SCROLL_UP_DISABLED" : "SCROLL_DOWN_DISABLED", fill))
        .pressMode(UIF::CUIFClickable::ePressRepeat);
}

SWidget CWindowFrame::pageKey(int number, int parent, bool previous, int16_t x, int16_t y)
{
    return SWidget(number, EWidget::ActionButton, parent, x, y, 40, 31)
        .styled("scroll")
        .look(steppingKeyLook(previous ? "PREVIOUS_PAGE_ENABLED" : "NEXT_PAGE_ENABLED",
                              previous ? "PREVIOUS_PAGE_DISABLED" : "NEXT_PAGE_DISABLED",
                              rgb565(0xC618)))
        .pressMode(UIF::CUIFClickable::ePressRepeat);
}

SLook CWindowFrame::keyLook(const char* picture, const SKeyLook& look)
{
    SAspect pressed(UIF::eVisualHighlighted, UIF::eAspectButtonOther);
    pressed.fill(look.pressed);
    if (look.pressedPicture)
        pressed.bitmap(picture, centred());
    return {
        SAspect(UIF::eVisualNormal, UIF::eAspectButton).fill(look.fill).bitmap(picture, centred()),
        pressed};
}

SLook CWindowFrame::steppingKeyLook(const char* picture, const char* disabledPicture, SColour fill)
{
    return {
        SAspect(UIF::eVisualNormal, UIF::eAspectButton).fill(fill).modelBitmap(picture, centred()),
        SAspect(UIF::eVisualDisabled).modelBitmap(disabledPicture, centred()),
        SAspect(UIF::eVisualHighlighted, UIF::eAspectButtonOther)
            .fill(rgb(128, 255, 255))
            .modelBitmap(picture, centred())};
}

} // namespace UICKR7
