// The scrolling list: a fixed set of item widgets showing a window of consecutive whole values
// of a value model, from the model's minimum plus the position. Each item shows the model's
// item for its value (highlighted when it is the model's value) and selects that value when
// clicked; values past the maximum leave their item without a model, so it is not shown. Two
// optional controls move the window by the step; both are hidden while the whole range fits.
// A model change while the list is hidden is applied when it is shown. Window thread only.
#pragma once

#include "ui_framework/UIF/CUIFValueModel.h"
#include "ui_framework/UIF/CUIFWidget.h"
#include "ui_framework/UIF/TUIFStepControl.h"

#include <vector>

namespace UIF
{

class CUIFList : public CUIFWidget
{
public:
    // One item widget of the list; its click action.
    class CListItem : public IUIFActionCB
    {
    public:
        // A null list or widget is a broken invariant.
        CListItem(CUIFList* list, CUIFWidget* widget, int index);
        void execute(CUIFWidget* source) override;
        // Shows the model's item of the item's value, or nothing past the model's limits.
        void refresh();
        CUIFWidget* getWidget() const { return m_widget; }

    private:
        int m_index;
        CUIFWidget* m_widget;
        CUIFList* m_list;
    };

    // A forward or back control: its click action.
    using CScrollItem = TUIFStepControl<CUIFList>;

    CUIFList(int16_t x, int16_t y, uint16_t width, uint16_t height, uint16_t id = 0,
             uint16_t style = 0);
    CUIFList(int16_t x, int16_t y, uint16_t width, uint16_t height, CUIFValueModel* model,
             uint16_t id = 0, uint16_t style = 0);
    ~CUIFList() override;

    // The base's handling; a shown list then lays out again or refreshes its items.
    int message(const PegMessage& msg) override;
    CUIFPresentationModel* getModel() override { return m_model; }
    int getWidgetType() override { return eWidgetList; }
    // Moves the window over the model's value, then refreshes the items and the controls.
    void modelChanged(CUIFModel* model) override;

    void setModel(CUIFValueModel* model);
    CUIFValueModel* getValueModel() const { return m_model; }
    void addItem(CUIFWidget* widget);
    void setScrollStep(int step) { m_step = step; }
    void setScrollForwardItem(CUIFWidget* widget);
    void setScrollBackItem(CUIFWidget* widget);

    int getFirstValue();
    int getItemCount() const { return static_cast<int>(m_items.size()); }
    bool canScrollForward();
    bool canScrollBack();
    void scrollForward();
    void scrollBack();
    void refreshItems();

private:
    void refreshControls();
    // Hidden when the list cannot scroll at all; else shown, enabled when it can go this way.
    void refreshControl(CScrollItem* control, bool canGo);

    bool m_relayout = true;
    int m_position = 0;
    int m_step = 1;
    std::vector<CListItem*> m_items;
    CScrollItem* m_forward = nullptr;
    CScrollItem* m_back = nullptr;
    CUIFValueModel* m_model = nullptr;
};

} // namespace UIF
