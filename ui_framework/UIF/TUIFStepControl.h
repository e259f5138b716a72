// A control widget's click action that steps its owner one way: a list's scroll forward or
// back, a card deck's next or previous card. The owner keeps one reference in a slot and
// detaches the action when it changes the control or goes, since the widget keeps its click
// actions and may outlive the owner. How the control's model shows the way (enabled, hidden) is
// the owner's. Window thread only.
//
//     using CScrollItem = TUIFStepControl<CUIFList>;
//     CScrollItem::replace(m_forward, this, widget, &CUIFList::scrollForward);
#pragma once

#include "serialisation/TCSI/assertionFailed.h"
#include "ui_framework/UIF/CUIFWidget.h"
#include "ui_framework/UIF/IUIFActionCB.h"

#include <utility>

namespace UIF
{

template <class TOwner> class TUIFStepControl : public IUIFActionCB
{
public:
    using Step = void (TOwner::*)();

    // A null owner or widget is a broken invariant.
    TUIFStepControl(TOwner* owner, CUIFWidget* widget, Step step)
        : m_step(step), m_widget(widget), m_owner(owner)
    {
        TCSI_ASSERT_TEXT(owner && widget, "step control without its owner or widget");
        widget->addClickAction(this);
    }

    void execute(CUIFWidget*) override
    {
        if (m_owner)
            (m_owner->*m_step)();
    }
    CUIFWidget* getWidget() const { return m_widget; }

    // The slot's control, if any, detached and dropped.
    static void drop(TUIFStepControl*& slot)
    {
        if (!slot)
            return;
        slot->m_owner = nullptr;
        std::exchange(slot, nullptr)->release();
    }
    // The slot's control dropped, and a new one for the widget (none for null).
    static void replace(TUIFStepControl*& slot, TOwner* owner, CUIFWidget* widget, Step step)
    {
        drop(slot);
        if (!widget)
            return;
        slot = new TUIFStepControl(owner, widget, step);
        slot->addRef();
    }

private:
    Step m_step;
    CUIFWidget* m_widget;
    TOwner* m_owner;
};

} // namespace UIF
