// The help-page viewer: opening and loading pages through the registered factory, the panel's
// height from the page, drawing the document and the busy sign, touches that scroll, scrub an
// image or follow a link, and the history with its back and forward controls. The document and
// its items are made by the parser in CUIFHTMLPanelItems.cpp. Window thread only.
#include "ui_framework/UIF/CUIFHTMLPanel.h"

#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegThing.h"
#include "serialisation/TCSI/CTraceZone.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_framework/UIF/CUIFLoadableBitmapProvider.h"
#include "ui_framework/UIF/CUIFPlacement.h"
#include "ui_framework/UIF/CUIFStyleSheet.h"
#include "ui_framework/UIF/CUIFValueModel.h"
#include "ui_framework/UIF/CUIFVisualLook.h"
#include "ui_framework/UIF/IUIFBitmapStreamFactory.h"
#include "ui_framework/UIF/IUIFTextProvider.h"

#include <algorithm>
#include <cstring>

namespace UIF
{

// Turns a page name into a drawn, touchable item tree and remembers which pages were visited.
// openPage settles the name and the history and drops the old tree; updateRect then fetches,
// parses, lays out and resolves the new one, at once if panel and model are visible and otherwise
// on a later call. drawContent puts the root at the panel's corner, and drag and touch rely on
// that when they hit-test pointer positions. goBack and goForward reopen recorded names without
// recording them again.
CMEMORYPOOL_DEFINE(CUIFHTMLPanel, 8)

namespace
{

// The busy sign shown on a link while it is followed; made once, kept for the process.
IUIFBitmapProvider* busySign()
{
    static IUIFBitmapProvider* sign = [] {
        auto* p = new CUIFLoadableBitmapProvider("hourglass_small", nullptr);
        // This reference is never released, so the raw pointer handed out stays valid.
        p->addRef();
        p->setTransparentColor(255, 255, 255);
        return p;
    }();
    return sign;
}

void traceMissingPage(const std::string& name)
{
    if (!traceZoneUIF.isEnabled(TCSI::eWarning))
        return;
    RcPtr<BTI::ITypedWriter> w;
    traceZoneUIF.getWriter(w, TCSI::eWarning, TCSI::eDefault);
    if (w)
        w->write("Failed to load HTM-Page: ").write(name.c_str());
}

} // namespace

CUIFHTMLPanel::CUIFHTMLPanel(int16_t x, int16_t y, uint16_t width, uint16_t height, uint16_t id,
                             uint16_t style)
    : CUIFPanel(x, y, width, height, id, style), m_firstHeight(height)
{
}

CUIFHTMLPanel::CUIFHTMLPanel(int16_t x, int16_t y, uint16_t width, uint16_t height,
                             CUIFPresentationModel* model, uint16_t id, uint16_t style)
    : CUIFPanel(x, y, width, height, model, id, style), m_firstHeight(height)
{
    addVisualAspect(new CUIFVisualAspect(eVisualNormal));
}

CUIFHTMLPanel::~CUIFHTMLPanel()
{
    m_document.reset();
    // A widget's click list may still hold a control, so dropping the panel's reference is not
    // enough; once detached, a control ignores later clicks.
    for (TUIFRef<CScrollHistoryItem>* control : {&m_forward, &m_back})
        if (*control)
        {
            (*control)->detach();
            control->reset(nullptr);
        }
}

void CUIFHTMLPanel::openPage(const std::string& name, bool addToHistory)
{
    if (name.empty() || name == m_pageName)
        return;
    std::string used = name;
    if (used.find('.') == std::string::npos)
        used += ".htm";
    // "help/intro" ends up as "intro.htm". Without a '/' rfind gives npos, and adding 1 wraps to
    // 0, so the whole name is kept.
    m_pageName = used.substr(used.rfind('/') + 1);
    if (addToHistory)
    {
        // Pages ahead of the current one are dropped: with a, b, c and index 1, opening d leaves
        // a, b, d and index 2. From index -1 the list is emptied first.
        m_history.resize(static_cast<std::size_t>(m_historyIndex + 1));
        m_history.push_back(m_pageName);
        m_historyIndex = static_cast<int>(m_history.size()) - 1;
        updateControls();
    }
    registerPrototypes();
    // Frees the whole tree, so item pointers must not be used after openPage. The null document is
    // also what makes updateRect load the page.
    m_document.reset();
    if ((getStatusFlags() & PegStatus::Visible) && getModel() && getModel()->isVisible())
    {
        updateRect();
        modelChanged(getModel());
    }
}

void CUIFHTMLPanel::updateRect()
{
    IUIFBitmapStreamFactory* factory = getBitmapStreamFactory();
    // A page that could not be loaded leaves m_document null, so the next call asks the factory
    // again.
    if (!m_document && factory && !m_pageName.empty())
    {
        TUIFRef<IUIFTextProvider> text(factory->getPageText(m_pageName.c_str()));
        const char* page = text ? text->getText() : nullptr;
        if (!page)
            traceMissingPage(m_pageName);
        else
        {
            int length = static_cast<int>(std::strlen(page));
            m_document.reset(createItem(page, length));
        }
        if (m_document)
        {
            PegPoint next;
            m_document->layout(next, PegPoint{0, 0}, getWidth());
            m_document->resolve();
            // The constructed height is the floor, so a short page after a long one brings the
            // panel back to it: with 240, a page of 900 gives 900 and one of 100 gives 240.
            setHeight(static_cast<uint16_t>(
                std::clamp<int>(m_document->getHeight(), m_firstHeight, UINT16_MAX)));
        }
    }
    // Runs last so that the base works with the new height.
    CUIFPanel::updateRect();
}

void CUIFHTMLPanel::drawContent()
{
    if (!m_document)
        return;
    m_document->setPosition(PegPoint{mReal.left, mReal.top});
    m_document->draw(PegPoint{0, 0}, this);
    // A link point of 0, 0 means that no link is being followed.
    if (m_linkPoint.x > 0 && m_linkPoint.y > 0)
        if (const PegBitmap* sign = busySign()->getBitmap())
        {
            // Centred with inclusive edges: at x 100 a sign 16 wide spans 92 to 107.
            const int left = m_linkPoint.x - sign->width / 2,
                      top = m_linkPoint.y - sign->height / 2;
            busySign()->draw(this, CUIFPlacement(), 0,
                             PegRect(left, top, left + sign->width - 1, top + sign->height - 1),
                             nullptr);
        }
}

int CUIFHTMLPanel::message(const PegMessage& msg)
{
    switch (msg.type)
    {
    case ePegMsgHide:
    {
        const int result = CUIFPanel::message(msg);
        m_document.reset();
        // Copied before the history is cleared; with no history the current page is kept.
        const std::string first = m_history.empty() ? m_pageName : m_history.front();
        // Cleared because openPage ignores the name of the current page, and this page has to be
        // opened afresh.
        m_pageName.clear();
        m_history.clear();
        m_historyIndex = -1;
        openPage(first, true);
        return result;
    }
    case ePegMsgShow:
        if (CUIFPresentationModel* model = getModel())
        {
            TUIFRef<IUIFTextProvider> text(model->getTextProvider());
            if (text)
            {
                clearHistory();
                m_pageName.clear();
                openPage(text->getText() ? text->getText() : "", true);
            }
        }
        return CUIFPanel::message(msg);
    case ePegMsgPointerMove:
        if (msg.param != 0)
            drag(msg);
        return 0;
    case ePegMsgPointerDown:
        touch(msg.point());
        return 0;
    default:
        return CUIFPanel::message(msg);
    }
}

void CUIFHTMLPanel::drag(const PegMessage& msg)
{
    const PegPoint point = msg.point();
    const int dx = msg.data[2], dy = msg.data[3];
    if (m_document)
        if (CUIFHTMLItem* item = m_document->findItemAt(point))
            if (item->onPointerMove(true, point, dx, dy))
                return;
    if (CUIFValueModel* scroll = getScrollModel())
    {
        // Dragging down by 30 takes a value of 100 to 70. The minimum is applied last, so it wins
        // if the limits cross.
        float value = scroll->getValue() - static_cast<float>(dy);
        value = std::min(value, scroll->getMaximum());
        value = std::max(value, scroll->getMinimum());
        scroll->setValue(value);
    }
}

void CUIFHTMLPanel::touch(PegPoint point)
{
    if (!m_document)
        return;
    CUIFHTMLItem* item = m_document->findItemAt(point);
    if (!item || item->onClick(point))
        return;
    std::string reference;
    CUIFHTMLItem* link = item;
    // The href may sit on an outer element, as when bold text lies inside a link, so the search
    // climbs towards the root.
    for (; link; link = link->getParent())
    {
        getAttribute(reference, link->getAttributes(), "href");
        if (!reference.empty())
            break;
    }
    if (!link)
        return;
    const PegPoint at = link->getAbsolutePosition();
    m_linkPoint = PegPoint{static_cast<int16_t>(at.x + link->getWidth() / 2),
                           static_cast<int16_t>(at.y + link->getHeight() / 2)};
    // The sign shows only in drawing done within this call, because the point is reset straight
    // after.
    repaint(true);
    m_linkPoint = PegPoint{0, 0};
    static const char kScript[] = "script://";
    const std::size_t script = reference.find(kScript);
    if (script != std::string::npos)
    {
        // The factory decides which scripts may run.
        if (IUIFBitmapStreamFactory* factory = getBitmapStreamFactory())
            factory->runScript(reference.substr(script + std::strlen(kScript)).c_str());
        repaint(false);
    }
    else
        openPage(reference, true);
}

void CUIFHTMLPanel::goBack()
{
    if (!canGoBack())
        return;
    // The history list is left alone, so pages ahead stay reachable: from index 2 of a, b, c this
    // opens b, and c is still there for goForward.
    openPage(m_history[static_cast<std::size_t>(m_historyIndex - 1)], false);
    --m_historyIndex;
    // Has to follow the index change, which decides what the controls may do.
    updateControls();
}

void CUIFHTMLPanel::goForward()
{
    if (!canGoForward())
        return;
    openPage(m_history[static_cast<std::size_t>(m_historyIndex + 1)], false);
    ++m_historyIndex;
    updateControls();
}

void CUIFHTMLPanel::clearHistory()
{
    m_history.clear();
    m_historyIndex = -1;
    updateControls();
}

void CUIFHTMLPanel::updateControls()
{
    if (m_forward)
        m_forward->update();
    if (m_back)
        m_back->update();
}

void CUIFHTMLPanel::setHistoryForwardItem(CUIFWidget* widget)
{
    if (m_forward)
        m_forward->detach();
    m_forward.reset(widget ? new CScrollHistoryItem(this, widget, 0) : nullptr);
    if (m_forward)
        m_forward->update();
}

void CUIFHTMLPanel::setHistoryBackItem(CUIFWidget* widget)
{
    if (m_back)
        m_back->detach();
    m_back.reset(widget ? new CScrollHistoryItem(this, widget, 1) : nullptr);
    if (m_back)
        m_back->update();
}

IUIFActionCB* CUIFHTMLPanel::createClearHistoryAction()
{
    return new CActionClearHistory(this);
}

CUIFHTMLPanel::CScrollHistoryItem::CScrollHistoryItem(CUIFHTMLPanel* panel, CUIFWidget* widget,
                                                      uint8_t direction)
    : m_panel(panel), m_widget(widget), m_direction(direction)
{
    TCSI_ASSERT(panel != nullptr && widget != nullptr);
    widget->addClickAction(this);
}

void CUIFHTMLPanel::CScrollHistoryItem::execute(CUIFWidget*)
{
    if (!m_panel)
        return;
    if (m_direction == 1)
        m_panel->goBack();
    else
        m_panel->goForward();
}

void CUIFHTMLPanel::CScrollHistoryItem::update()
{
    // A detached control has no panel and leaves its widget's model as it is.
    CUIFPresentationModel* model = m_panel ? m_widget->getModel() : nullptr;
    if (!model)
        return;
    // On the last of two pages both controls show, with back enabled and forward disabled; with a
    // single page both are hidden.
    if (m_panel->canGoBack() || m_panel->canGoForward())
    {
        model->setVisible(true);
        model->setEnabled(m_direction == 1 ? m_panel->canGoBack() : m_panel->canGoForward());
    }
    else
        model->setVisible(false);
}

void CUIFWidget::showHtmlPage(const std::string& page)
{
    setStatusFlags(kPaintsUnderlay);
    CUIFVisualAspect* aspect = getCurrentVisualAspect();
    // No aspect, or kind 0 or 1, gives no inset; otherwise it is 3 on each side, so a width of 200
    // leaves 194.
    const int inset = !aspect || aspect->getKind() == 0 || aspect->getKind() == 1 ? 0 : 3;
    // The max keeps a tiny widget from wrapping to a huge unsigned size: a width of 4 with inset 3
    // gives -2, which would become 65534.
    auto* panel = new CUIFHTMLPanel(static_cast<int16_t>(inset), static_cast<int16_t>(inset),
                                    static_cast<uint16_t>(std::max(0, getWidth() - 2 * inset)),
                                    static_cast<uint16_t>(std::max(0, getHeight() - 2 * inset)));
    add(panel, true);
    if (PegPresentationManager* manager = presentation())
        manager->invalidate(manager->mReal);
    panel->openPage(page, true);
}

void CUIFHTMLPanel::CActionClearHistory::execute(CUIFWidget*)
{
    if (m_panel)
        m_panel->clearHistory();
}

} // namespace UIF
