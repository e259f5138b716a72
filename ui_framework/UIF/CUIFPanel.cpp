// The panel: its models, the vertical scroll of a tall panel and the scrolled bitmap.
#include "ui_framework/UIF/CUIFPanel.h"

#include "ui_framework/UIF/CUIFHTMLPanel.h"

#include "platform/peg/PegBitmap.h"
#include "ui_framework/UIF/CUIFBitmapDescriptor.h"
#include "ui_framework/UIF/CUIFDefaultPresentationModel.h"
#include "ui_framework/UIF/CUIFDefaultValueModel.h"
#include "ui_framework/UIF/IUIFBitmapProvider.h"

namespace UIF
{

CSMALLOBJECTPOOL_DEFINE(CUIFPanel)

CUIFPanel::CUIFPanel(int16_t x, int16_t y, uint16_t width, uint16_t height, uint16_t id,
                     uint16_t style)
    : CUIFWidget(x, y, width, height, id, style), m_ownModelPending(true)
{
}

CUIFPanel::CUIFPanel(int16_t x, int16_t y, uint16_t width, uint16_t height,
                     CUIFPresentationModel* model, uint16_t id, uint16_t style)
    : CUIFWidget(x, y, width, height, id, style)
{
    swapModel(m_model, model);
}

CUIFPanel::~CUIFPanel()
{
    // A shown widget tells itself its model is gone, the model of its own included.
    if (m_ownModelPending && (getStatusFlags() & PegStatus::Visible))
        takeOwnModel(m_ownModelPending, m_model);
    swapModel<CUIFPresentationModel>(m_model, nullptr);
    swapModel<CUIFValueModel>(m_bitmapScrollModel, nullptr);
    swapModel<CUIFValueModel>(m_scrollModel, nullptr);
}

void CUIFPanel::setModel(CUIFPresentationModel* model)
{
    if (m_ownModelPending)
        takeOwnModel(m_ownModelPending, m_model);
    swapModel(m_model, model);
}

void CUIFPanel::setScrollModel(CUIFValueModel* model)
{
    swapModel(m_scrollModel, model);
}

void CUIFPanel::setBitmapScrollModel(CUIFValueModel* model)
{
    swapModel(m_bitmapScrollModel, model);
}

int CUIFPanel::overflow() const
{
    const PegThing* parent = getParent();
    if (!parent)
        return 0;
    const int excess = getHeight() - parent->mClient.height();
    return excess > 0 ? excess : 0;
}

CUIFValueModel* CUIFPanel::getScrollModel()
{
    // A panel that holds a help page scrolls the page.
    if (auto* page = dynamic_cast<CUIFHTMLPanel*>(getFirstChild()))
        return page->getScrollModel();
    if (!m_scrollModel)
    {
        TUIFRef<CUIFValueModel> made(new CUIFDefaultValueModel);
        if (const int excess = overflow())
        {
            made->setMinimum(0);
            made->setMaximum(static_cast<float>(excess));
            made->setValue(0);
        }
        m_scrollModel = made.get();
        m_scrollModel->addRef();
        m_scrollModel->addObserver(this);
    }
    return m_scrollModel;
}

CUIFValueModel* CUIFPanel::getBitmapScrollModel()
{
    if (!m_bitmapScrollModel)
    {
        m_bitmapScrollModel = new CUIFDefaultValueModel;
        m_bitmapScrollModel->addRef();
        m_bitmapScrollModel->addObserver(this);
    }
    return m_bitmapScrollModel;
}

void CUIFPanel::updateRect()
{
    CUIFWidget::updateRect();
    if (!m_scrollModel)
        return;
    if (const int excess = overflow())
    {
        m_scrollModel->setMinimum(0);
        m_scrollModel->setMaximum(static_cast<float>(excess));
        m_scrollModel->setValue(0);
    }
}

void CUIFPanel::modelChanged(CUIFModel* model)
{
    PegThing* parent = getParent();
    if (m_scrollModel && (getStatusFlags() & PegStatus::Visible) && overflow() > 0)
    {
        const PegPoint at = getPosition();
        PegRect rect(at.x, at.y - static_cast<int>(m_scrollModel->getValue()), 0, 0);
        rect.right = static_cast<int16_t>(rect.left + getWidth() - 1);
        rect.bottom = static_cast<int16_t>(rect.top + getHeight() - 1);
        rect.shift(parent->mClient.left, parent->mClient.top);
        if (rect.left != mReal.left || rect.top != mReal.top || rect.right != mReal.right ||
            rect.bottom != mReal.bottom)
            resize(rect);
    }
    CUIFWidget::modelChanged(model);
}

void CUIFPanel::drawBitmap(PegThing* thing, CUIFBitmapDescriptor* descriptor,
                           IUIFBitmapProvider* provider, const PegRect& area, PegRect* remaining)
{
    if (!m_bitmapScrollModel || !descriptor)
        return CUIFWidget::drawBitmap(thing, descriptor, provider, area, remaining);
    IUIFBitmapProvider* use = descriptor->getProvider() ? descriptor->getProvider() : provider;
    if (!use)
        return;
    TUIFRef<IUIFBitmapProvider> hold(use);
    const PegBitmap* bitmap = use->getBitmap();
    if (!bitmap)
    {
        use->drawMissing(thing);
        return;
    }
    m_bitmapScrollModel->setMinimum(0);
    m_bitmapScrollModel->setMaximum(static_cast<float>(bitmap->height - area.height()));
    PegRect placed =
        descriptor->getPlacement().computeRect(area, bitmap->width, bitmap->height, remaining);
    placed.shift(0, -static_cast<int>(m_bitmapScrollModel->getValue()));
    thing->drawBitmap(PegPoint{placed.left, placed.top}, *bitmap);
    registerProvider(use);
}

} // namespace UIF
