#include "ui_framework/UIF/CUIFTextPanel.h"

#include "ui_framework/UIF/CUIFBitmapDescriptor.h"

namespace UIF
{

CSMALLOBJECTPOOL_DEFINE(CUIFTextPanel)

void CUIFTextPanel::drawBitmap(PegThing* thing, CUIFBitmapDescriptor* descriptor,
                               IUIFBitmapProvider* provider, const PegRect& area,
                               PegRect* remaining)
{
    if (provider != nullptr && (descriptor == nullptr || descriptor->getProvider() == nullptr))
        return;
    CUIFPanel::drawBitmap(thing, descriptor, provider, area, remaining);
}

} // namespace UIF
