/*
 * Shows the help page named after the widget under the pointer and then scrolls it by itself.
 * Drawing captures the panel, a pointing message stores the position and restarts the timer, and
 * each expiry opens a new page or advances the scrolling. Without a captured panel, messages and
 * expiries do nothing.
 */
#include "ui_simulator/UICSim/CUISimModelContextHelp.h"

#include "platform/peg/PegPresentationManager.h"
#include "ui_framework/UIF/CUIFHTMLPanel.h"
#include "ui_framework/UIF/CUIFWidget.h"
#include "ui_framework/UIF/UIFKit.h"

namespace UICSim
{

CUISimModelContextHelp::~CUISimModelContextHelp()
{
    stopTimer();
}

void CUISimModelContextHelp::prepareDraw(UIF::CUIFWidget* widget)
{
    if (m_helpPanel == nullptr)
        m_helpPanel = dynamic_cast<UIF::CUIFHTMLPanel*>(widget);
}

void CUISimModelContextHelp::removeObserver(UIF::CUIFModelCB* observer)
{
    UIF::CUIFPresentationModel::removeObserver(observer);
    // The panel pointer is not kept past the panel's time as observer, since a later expiry would
    // still use it.
    if (m_helpPanel != nullptr && observer == static_cast<UIF::CUIFModelCB*>(m_helpPanel))
    {
        m_helpPanel = nullptr;
        stopTimer();
    }
}

void CUISimModelContextHelp::receive(const PDCI::CMsgPDCPointingStateChanged& message)
{
    if (m_helpPanel == nullptr)
        return;
    m_pointerX = message.getPositionX();
    m_pointerY = message.getPositionY();
    // Restarting on each message puts the lookup off until the pointer has been quiet for
    // kCheckMs.
    restartTimer(kCheckMs);
}

void CUISimModelContextHelp::receive(const MSGI::CMsgTimer&)
{
    if (m_helpPanel == nullptr)
        return;
    const char* helpId = findHelpId();
    if (helpId == nullptr)
        return;
    if (m_currentPage != helpId)
    {
        m_currentPage = helpId;
        m_helpPanel->openPage(m_currentPage, false);
        m_scrollPhase = false;
        return;
    }
    scroll();
}

void CUISimModelContextHelp::restartTimer(unsigned ms)
{
    stopTimer();
    // A refusal (every timer slot taken) is traced by the timer service; the help area then
    // waits for the next pointing message.
    [[maybe_unused]] const bool started = startPeriodicTimer(ms);
}

const char* CUISimModelContextHelp::findHelpId() const
{
    PegPresentationManager* pm = UIF::getPresentationManager();
    if (pm == nullptr)
        return nullptr;
    const PegPoint point{static_cast<int16_t>(m_pointerX), static_cast<int16_t>(m_pointerY)};
    // Climbs from the innermost thing to the nearest named widget, so an unnamed button in a named
    // panel gets the panel's help.
    for (PegThing* thing = pm->findLowestAt(point); thing != nullptr; thing = thing->getParent())
    {
        if (thing->getType() != UIF::CUIFWidget::kWidgetTypeByte)
            continue;
        auto* widget = dynamic_cast<UIF::CUIFWidget*>(thing);
        const char* name = widget != nullptr ? widget->getName() : nullptr;
        if (name != nullptr && *name != '\0')
            return name;
    }
    return nullptr;
}

void CUISimModelContextHelp::scroll()
{
    UIF::CUIFValueModel* scrollModel = m_helpPanel->getScrollModel();
    if (scrollModel == nullptr)
        return;
    // The first expiry on an open page only starts the wait at the top; scrolling begins with the
    // next one.
    if (!m_scrollPhase)
    {
        restartTimer(kTopWaitMs);
        m_scrollPhase = true;
        return;
    }
    // With a range of 0 to 10, 9 moves to 10 and gets the bottom wait; 10 would become 11, so it
    // returns to 0 and the top wait follows.
    float value = scrollModel->getValue() + 1.0f;
    if (value > scrollModel->getMaximum())
    {
        m_scrollPhase = false;
        value = scrollModel->getMinimum();
    }
    restartTimer(value == scrollModel->getMaximum() ? kBottomWaitMs : kScrollMs);
    scrollModel->setValue(value);
}

} // namespace UICSim
