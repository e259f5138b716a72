#include "ui_framework/UIF/IUIFBitmapProvider.h"

#include "platform/peg/PegThing.h"
#include "ui_framework/UIF/CUIFPlacement.h"
#include "ui_framework/UUIWin32/CPegWinScreen16Bit.h"

namespace UIF
{

bool IUIFBitmapProvider::isAnimated()
{
    return false;
}

void IUIFBitmapProvider::drawMissing(PegThing*) {}
void IUIFBitmapProvider::draw(PegThing* thing, const CUIFPlacement& placement, int mode,
                              const PegRect& areaIn, PegRect* remaining)
{
    const PegRect area = areaIn; // remaining may be the caller's area itself
    if (!thing)
        return;
    PegBitmap* bitmap = getBitmap();
    if (!bitmap)
    {
        drawMissing(thing);
        return;
    }
    const PegRect placed = placement.computeRect(area, bitmap->width, bitmap->height, remaining);
    if (mode == 3)
    {
        if (bitmap->width == 0 || bitmap->height == 0)
            return;
        for (int y = area.top; y <= thing->mClip.bottom; y += bitmap->height)
            for (int x = area.left; x <= thing->mClip.right; x += bitmap->width)
                thing->drawBitmap(PegPoint{static_cast<int16_t>(x), static_cast<int16_t>(y)},
                                  *bitmap);
        return;
    }
    drawBitmapWithFlag(thing, PegPoint{placed.left, placed.top}, *bitmap,
                       mode == 1   ? 1
                       : mode == 2 ? 3
                                   : 0);
}

void IUIFBitmapProvider::drawBitmapWithFlag(PegThing* thing, PegPoint where,
                                            const PegBitmap& bitmap, int flag)
{
    auto* screen = dynamic_cast<UUIWin32::CPegWinScreen16Bit*>(PegThing::screen());
    if (screen && flag != 0)
        screen->bitmapWithEffect(thing, where, bitmap, flag, false);
    else
        thing->drawBitmap(where, bitmap);
}

void IUIFBitmapProvider::startAnimation(IUIFBitmapCB*) {}
void IUIFBitmapProvider::toggleAnimation(IUIFBitmapCB*) {}
void IUIFBitmapProvider::seekAnimation(IUIFBitmapCB*, bool, int) {}

} // namespace UIF
