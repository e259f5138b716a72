#include "ui_framework/UIF/CUIFTextDescriptor.h"

#include "ui_framework/UIF/UIFFonts.h"

namespace UIF
{

CUIFTextDescriptor::CUIFTextDescriptor() : m_font(UIF::getFont(2)) {}

void CUIFTextDescriptor::setText(IUIFTextProvider* provider, const CUIFPlacement& placement,
                                 const CUIFColor& color, const PegFont* font)
{
    setTextProvider(provider);
    m_placement = placement;
    m_color = color;
    m_font = font;
}

void CUIFTextDescriptor::setTextProvider(IUIFTextProvider* provider)
{
    if (provider != m_provider.get())
        m_provider = provider;
}

} // namespace UIF
