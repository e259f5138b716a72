#include "ui_subapps/UICSrc/CUICSrcModelZLTDirection.h"

#include "parameters/PARI/EParameterId.h"
#include "platform/peg/PegThing.h"
#include "platform/peg/PegTrig.h"
#include "ui_framework/UIF/CUIFWidget.h"

#include <algorithm>

namespace UICSrc
{

CUICSrcModelZLTDirection::CAngleDrawer::CAngleDrawer(CUICSrcModelZLTDirection* model)
    : m_model(model)
{
    TCSI_ASSERT(model != nullptr);
}

void CUICSrcModelZLTDirection::CAngleDrawer::drawMissing(PegThing* thing)
{
    if (thing == nullptr || m_model == nullptr)
        return;
    const PegRect& r = thing->mReal;
    const int cx = (r.left + r.right) / 2;
    const int cy = (r.top + r.bottom) / 2;
    const int radius = std::min<int>(r.right - r.left + 1, r.bottom - r.top + 1) / 2 - 4;
    int32_t sine = 0;
    int32_t cosine = 0;
    pegLookupSinCos(static_cast<int>(m_model->getValue()), sine, cosine);
    const int x = cx + radius * cosine / 1024;
    const int y = cy - radius * sine / 1024;
    thing->drawLine(cx, cy, x, y, PegColor(kNeedleColour, kNeedleColour, 0), 1);
    UIF::fillAspectKind8(thing, PegRect(cx - 3, cy - 3, cx + 3, cy + 3),
                         PegColor(kCentreColour, kCentreColour, PegColor::Fill), 1);
    UIF::fillAspectKind8(thing, PegRect(x - 3, y - 3, x + 3, y + 3),
                         PegColor(kTipColour, kTipColour, PegColor::Fill), 1);
}

CUICSrcModelZLTDirection::CUICSrcModelZLTDirection(UICI::CUIParameters* parameters)
    : TUICSrcParamThing(parameters, PARI::ZLT_DIRECTION)
{
}

CUICSrcModelZLTDirection::~CUICSrcModelZLTDirection()
{
    dropDrawer();
}

bool CUICSrcModelZLTDirection::createThings()
{
    TUICSrcParamThing::createThings();
    if (m_drawer == nullptr)
    {
        m_drawer = new CAngleDrawer(this);
        m_drawer->addRef();
    }
    return true;
}

void CUICSrcModelZLTDirection::terminate()
{
    dropDrawer();
    TUICSrcParamThing::terminate();
}

void CUICSrcModelZLTDirection::dropDrawer()
{
    if (m_drawer == nullptr)
        return;
    // A widget may still hold the drawer: it paints nothing from now on.
    m_drawer->m_model = nullptr;
    m_drawer->release();
    m_drawer = nullptr;
}

float CUICSrcModelZLTDirection::getMaximum()
{
    return getAdapter() != nullptr ? getAdapter()->getMaximum() : 0.0F;
}

float CUICSrcModelZLTDirection::getMinimum()
{
    return getAdapter() != nullptr ? getAdapter()->getMinimum() : 0.0F;
}

float CUICSrcModelZLTDirection::getValue()
{
    return getAdapter() != nullptr ? getAdapter()->getValue() : 0.0F;
}

UIF::IUIFBitmapProvider* CUICSrcModelZLTDirection::getBitmapProvider()
{
    return m_drawer;
}

} // namespace UICSrc
