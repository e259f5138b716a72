// The bar graph: a value model shown as a bar that grows from the left (wider than high) or
// from the bottom (higher than wide), or, in the alternative look, as two indicator bitmaps
// that slide along the axis (the default value and the value). The scale is the model's limits
// unless a scale of its own is set. An indicator widget elsewhere (a child of an ancestor, found
// by id) can be moved along with the value. Looks: the normal aspect (state 0) frames the bar,
// the bar aspect (state 2) fills it; both are looked up, never made. Window thread only.
#pragma once

#include "ui_framework/UIF/CUIFValueModel.h"
#include "ui_framework/UIF/CUIFWidget.h"

namespace UIF
{

class CUIFBarGraph : public CUIFWidget
{
public:
    CUIFBarGraph(int16_t x, int16_t y, uint16_t width, uint16_t height, uint16_t id = 0,
                 uint16_t style = 0);
    CUIFBarGraph(int16_t x, int16_t y, uint16_t width, uint16_t height, CUIFValueModel* model,
                 uint16_t id = 0, uint16_t style = 0);
    ~CUIFBarGraph() override;

    // Always the normal state: the graph's looks do not follow its model.
    int getVisualState() override { return eVisualNormal; }
    CUIFPresentationModel* getModel() override { return m_model; }
    int getWidgetType() override { return eWidgetBarGraph; }
    // The bar or the indicators, then the indicator widget.
    void drawOverlay() override;
    // One rectangle over the client area in the normal (or selected) aspect's colours.
    void drawBackground() override;
    virtual void drawBar();

    void setModel(CUIFValueModel* model);
    CUIFValueModel* getValueModel() const { return m_model; }
    void setMode(bool alternative);
    void setShowDefaultValue(bool show);
    void setIndicatorId(uint16_t id);
    // Stored without a repaint; (0, 0) means the model's limits.
    void setScale(float minimum, float maximum)
    {
        m_scaleMinimum = minimum;
        m_scaleMaximum = maximum;
    }
    void getRange(float& minimum, float& maximum);

private:
    // Lower and upper end of the shown range and its length; false when nothing can be drawn.
    bool range(float& low, float& length);
    void drawIndicators();
    void moveIndicator();
    template <class T> void changeAndRepaint(T& field, T value)
    {
        if (field == value)
            return;
        field = value;
        modelChanged(m_model);
    }

    bool m_alternative = false;
    float m_scaleMinimum = 0;
    uint16_t m_indicatorId = 0;
    bool m_showDefaultValue = false;
    float m_scaleMaximum = 0;
    CUIFValueModel* m_model = nullptr;
};

} // namespace UIF
