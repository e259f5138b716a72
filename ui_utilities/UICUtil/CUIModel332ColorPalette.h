// A test pattern of the screen's colour codes for the setup screen: 16 by 16 cells over the
// widget's client area, filled with the codes 0 to 255 row by row, each framed in code 0. It is
// drawn through the model's bitmap provider, which has no bitmap. Window thread.
#pragma once

#include "ui_framework/UIF/CUIFPresentationModel.h"
#include "ui_framework/UIF/IUIFBitmapProvider.h"

namespace UICUtil
{

class CUIModel332ColorPalette : public UIF::CUIFPresentationModel
{
public:
    class CDrawer : public UIF::IUIFBitmapProvider
    {
    public:
        // A null model is a broken invariant.
        explicit CDrawer(CUIModel332ColorPalette* model);
        PegBitmap* getBitmap() override { return nullptr; }
        void drawMissing(PegThing* thing) override;

    private:
        CUIModel332ColorPalette* m_model;
    };

    CUIModel332ColorPalette();
    UIF::IUIFBitmapProvider* getBitmapProvider() override { return m_drawer.get(); }
    // Nothing without a widget.
    virtual void drawPalette(PegThing* widget);

private:
    UIF::TUIFRef<CDrawer> m_drawer;
};

} // namespace UICUtil
