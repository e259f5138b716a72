// The list's window over its model, its items and its scroll controls.
#include "ui_framework/UIF/CUIFList.h"

#include "serialisation/TCSI/assertionFailed.h"
#include "ui_framework/UIF/CUIFButton.h"
#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_framework/UIF/CUIFDefaultPresentationModel.h"
#include "ui_framework/UIF/CUIFDefaultValueModel.h"
#include "ui_framework/UIF/UIFKit.h"

#include <utility>

namespace UIF
{

namespace
{

// The item widget's model and the value model of every card deck among its children.
void showItemModel(CUIFWidget* widget, CUIFPresentationModel* model)
{
    if (auto* button = dynamic_cast<CUIFActionButton*>(widget))
        button->setModel(model);
    for (PegThing* child = widget->getFirstChild(); child; child = child->getNext())
        if (auto* deck = dynamic_cast<CUIFCardDeck*>(child))
            deck->setModel(dynamic_cast<CUIFValueModel*>(model));
}

} // namespace

CUIFList::CListItem::CListItem(CUIFList* list, CUIFWidget* widget, int index)
    : m_index(index), m_widget(widget), m_list(list)
{
    TCSI_ASSERT_TEXT(list && widget, "list item without its list or widget");
    widget->addClickAction(this);
}

void CUIFList::CListItem::execute(CUIFWidget*)
{
    CUIFValueModel* model = m_list->getValueModel();
    if (!model || !m_widget->getModel())
        return;
    const int v = m_list->getFirstValue() + m_index;
    if (model->getMinimum() <= v && v <= model->getMaximum())
        model->setValue(static_cast<float>(v));
}

void CUIFList::CListItem::refresh()
{
    CUIFValueModel* model = m_list->getValueModel();
    if (!model || !m_widget)
        return;
    const int v = m_list->getFirstValue() + m_index;
    const float value = static_cast<float>(v);
    if (model->getMinimum() <= value && value <= model->getMaximum())
    {
        // Without an item of its own the widget gets a plain model, and its decks none.
        TUIFRef<CUIFPresentationModel> item(model->getItem(value));
        if (!item)
            item = new CUIFDefaultPresentationModel;
        showItemModel(m_widget, item.get());
        if (CUIFPresentationModel* shown = m_widget->getModel())
        {
            shown->setVisible(true);
            shown->setHighlighted(model->getValue() == value);
        }
    }
    else
        showItemModel(m_widget, nullptr);
}

CUIFList::CUIFList(int16_t x, int16_t y, uint16_t width, uint16_t height, uint16_t id,
                   uint16_t style)
    : CUIFList(x, y, width, height, new CUIFDefaultValueModel, id, style)
{
}

CUIFList::CUIFList(int16_t x, int16_t y, uint16_t width, uint16_t height, CUIFValueModel* model,
                   uint16_t id, uint16_t style)
    : CUIFWidget(x, y, width, height, id, style)
{
    setStatusFlags(kPaintsUnderlay);
    setModel(model);
}

CUIFList::~CUIFList()
{
    CScrollItem::drop(m_forward);
    CScrollItem::drop(m_back);
    for (CListItem* item : std::exchange(m_items, {}))
        item->release();
    setModel(nullptr);
}

void CUIFList::setModel(CUIFValueModel* model)
{
    swapModel(m_model, model);
}

void CUIFList::addItem(CUIFWidget* widget)
{
    auto* item = new CListItem(this, widget, getItemCount());
    item->addRef();
    m_items.push_back(item);
    add(widget, false);
}

void CUIFList::setScrollForwardItem(CUIFWidget* widget)
{
    CScrollItem::replace(m_forward, this, widget, &CUIFList::scrollForward);
}

void CUIFList::setScrollBackItem(CUIFWidget* widget)
{
    CScrollItem::replace(m_back, this, widget, &CUIFList::scrollBack);
}

int CUIFList::getFirstValue()
{
    return m_model ? static_cast<int>(m_model->getMinimum()) + m_position : 0;
}

bool CUIFList::canScrollForward()
{
    return m_model && m_model->getMaximum() >= getFirstValue() + getItemCount();
}

bool CUIFList::canScrollBack()
{
    return m_model && m_model->getMinimum() < getFirstValue();
}

void CUIFList::refreshItems()
{
    for (CListItem* item : m_items)
        item->refresh();
}

void CUIFList::refreshControl(CScrollItem* control, bool canGo)
{
    CUIFPresentationModel* model = control ? control->getWidget()->getModel() : nullptr;
    if (!model || !m_model)
        return;
    if (!canScrollBack() && !canScrollForward())
    {
        model->setVisible(false);
        return;
    }
    model->setVisible(true);
    model->setEnabled(canGo);
}

void CUIFList::refreshControls()
{
    refreshControl(m_back, canScrollBack());
    refreshControl(m_forward, canScrollForward());
}

void CUIFList::scrollForward()
{
    if (!canScrollForward())
        return;
    m_position += m_step;
    refreshItems();
    refreshControls();
}

void CUIFList::scrollBack()
{
    if (!canScrollBack())
        return;
    m_position -= m_step;
    if (m_model->getMinimum() > getFirstValue())
        m_position = 0;
    refreshItems();
    refreshControls();
}

void CUIFList::modelChanged(CUIFModel* model)
{
    if (!(getStatusFlags() & PegStatus::Visible))
    {
        m_relayout = true;
        return;
    }
    m_relayout = false;
    CUIFWidget::modelChanged(model);
    if (!m_model)
        return;
    const int low = static_cast<int>(m_model->getMinimum());
    const int high = static_cast<int>(m_model->getMaximum());
    if (high < low + m_position)
        m_position = 0;
    else
    {
        const int value = static_cast<int>(m_model->getValue());
        const int count = getItemCount();
        TCSI_ASSERT_TEXT(count >= m_step, "list with fewer items than its scroll step");
        if (m_step > 0 && count > 0 && low <= value && value <= high)
            while (value < low + m_position || value > low + m_position + count - 1)
                m_position += value < low + m_position ? -m_step : m_step;
    }
    refreshItems();
    refreshControls();
}

int CUIFList::message(const PegMessage& msg)
{
    const int result = CUIFWidget::message(msg);
    if (msg.type == ePegMsgShow)
    {
        if (m_relayout)
            modelChanged(m_model);
        else
            refreshItems();
    }
    return result;
}

} // namespace UIF
