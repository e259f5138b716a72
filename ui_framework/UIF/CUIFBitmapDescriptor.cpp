/*
 * Swaps a descriptor's provider, alone or with its placement, without asking for a repaint.
 */
#include "ui_framework/UIF/CUIFBitmapDescriptor.h"

namespace UIF
{

void CUIFBitmapDescriptor::setBitmap(IUIFBitmapProvider* provider, const CUIFPlacement& placement)
{
    setProvider(provider);
    m_placement = placement;
}

void CUIFBitmapDescriptor::setProvider(IUIFBitmapProvider* provider)
{
    // Setting the provider already held leaves its reference untouched.
    if (provider != m_provider.get())
        m_provider = provider;
}

} // namespace UIF
