// What bitmap an aspect draws and where: a provider (one reference held), its placement (not
// shrinking by default) and a draw mode. Reference counted; window thread only.
#pragma once

#include "ui_framework/UIF/CUIFPlacement.h"
#include "ui_framework/UIF/IUIFBitmapProvider.h"

namespace UIF
{

class CUIFBitmapDescriptor : public IUIFReferenceCounted
{
public:
    enum EDrawMode
    {
        eDrawNormal = 0,
        eDrawShadow = 1,
        eDrawGreyed = 2,
        eDrawTiled = 3,
    };

    CUIFBitmapDescriptor() { m_placement.setShrink(false); }

    void setBitmap(IUIFBitmapProvider* provider, const CUIFPlacement& placement);
    void setProvider(IUIFBitmapProvider* provider);
    void setDrawMode(int mode) { m_drawMode = mode; }
    void setPlacement(const CUIFPlacement& placement) { m_placement = placement; }
    IUIFBitmapProvider* getProvider() const { return m_provider.get(); }
    const CUIFPlacement& getPlacement() const { return m_placement; }
    int getDrawMode() const { return m_drawMode; }

private:
    CUIFPlacement m_placement;
    int m_drawMode = eDrawNormal;
    TUIFRef<IUIFBitmapProvider> m_provider;
};

} // namespace UIF
