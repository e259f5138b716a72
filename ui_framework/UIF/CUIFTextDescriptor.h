// What text an aspect draws and how: a text provider (one reference held), its placement
// (shrinking by default), a colour (undefined, so nothing is drawn until one is set) and a font
// (the default font 2). Reference counted; window thread only.
#pragma once

#include "ui_framework/UIF/CUIFColor.h"
#include "ui_framework/UIF/CUIFPlacement.h"
#include "ui_framework/UIF/IUIFTextProvider.h"

struct PegFont;

namespace UIF
{

class CUIFTextDescriptor : public IUIFReferenceCounted
{
public:
    CUIFTextDescriptor();

    void setText(IUIFTextProvider* provider, const CUIFPlacement& placement, const CUIFColor& color,
                 const PegFont* font);
    void setTextProvider(IUIFTextProvider* provider);
    void setPlacement(const CUIFPlacement& placement) { m_placement = placement; }
    void setColor(const CUIFColor& color) { m_color = color; }
    void setFont(const PegFont* font) { m_font = font; }
    IUIFTextProvider* getTextProvider() const { return m_provider.get(); }
    const CUIFPlacement& getPlacement() const { return m_placement; }
    const CUIFColor& getColor() const { return m_color; }
    CUIFColor& getColor() { return m_color; }
    const PegFont* getFont() const { return m_font; }
    // A text that does not fit its area even in the smallest font ends in "..." where it is
    // cut, instead of running past the area's edge.
    void setCutWithEllipsis(bool cut) { m_cutWithEllipsis = cut; }
    bool cutsWithEllipsis() const { return m_cutWithEllipsis; }

private:
    CUIFPlacement m_placement;
    CUIFColor m_color;
    const PegFont* m_font;
    TUIFRef<IUIFTextProvider> m_provider;
    bool m_cutWithEllipsis = false;
};

} // namespace UIF
