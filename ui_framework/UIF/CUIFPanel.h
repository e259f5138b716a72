// The plain container widget: the root of every generated window and of each full-screen page.
// A panel taller than its parent's client area scrolls vertically through its scroll model (the
// value is how far it is moved up), and its fixed bitmap can scroll through the bitmap scroll
// model. Both models are made on first request, or set from outside; every model is held with
// one reference and observed. Panels come from a pool of their own. Window thread only.
#pragma once

#include "ExternalSource/PrecompiledHeader/CSmallObjectPool.h"
#include "ui_framework/UIF/CUIFValueModel.h"
#include "ui_framework/UIF/CUIFWidget.h"

namespace UIF
{

class CUIFPanel : public CUIFWidget
{
public:
    CSMALLOBJECTPOOL_DECLARE(CUIFPanel)

    // With a default presentation model of its own.
    CUIFPanel(int16_t x, int16_t y, uint16_t width, uint16_t height, uint16_t id = 0,
              uint16_t style = 0);
    CUIFPanel(int16_t x, int16_t y, uint16_t width, uint16_t height, CUIFPresentationModel* model,
              uint16_t id = 0, uint16_t style = 0);
    ~CUIFPanel() override;

    CUIFPresentationModel* getModel() override
    {
        if (m_ownModelPending)
            takeOwnModel(m_ownModelPending, m_model);
        return m_model;
    }
    int getWidgetType() override { return eWidgetPanel; }
    // With a bitmap scroll model, a descriptor's bitmap is drawn moved up by its value, which
    // ranges over what the bitmap is taller than the area.
    void drawBitmap(PegThing* thing, CUIFBitmapDescriptor* descriptor, IUIFBitmapProvider* provider,
                    const PegRect& area, PegRect* remaining) override;
    // The base's rectangles; with a scroll model and a parent lower than the panel, the scroll
    // range is set afresh (0 to the height the panel exceeds it by, value 0).
    void updateRect() override;
    // The scroll position applied, then the base's repaint.
    void modelChanged(CUIFModel* model) override;

    virtual CUIFValueModel* getBitmapScrollModel();
    // A panel whose first child is an HTML panel answers that panel's scroll model.
    virtual CUIFValueModel* getScrollModel();

    void setModel(CUIFPresentationModel* model);
    void setScrollModel(CUIFValueModel* model);
    // The scroll model when one was made or set, else null (nothing is made).
    CUIFValueModel* findScrollModel() const { return m_scrollModel; }
    void setBitmapScrollModel(CUIFValueModel* model);

private:
    // The height of the parent's client area the panel exceeds, or 0 (no parent, not taller).
    int overflow() const;

    CUIFPresentationModel* m_model = nullptr;
    // The default model of its own is made when first asked for (CUIFWidget::takeOwnModel).
    bool m_ownModelPending = false;
    CUIFValueModel* m_bitmapScrollModel = nullptr;
    CUIFValueModel* m_scrollModel = nullptr;
};

} // namespace UIF
