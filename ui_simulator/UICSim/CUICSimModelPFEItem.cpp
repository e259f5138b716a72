/*
 * Keeps a local copy of one emulator item for widgets. setValue only sends a request; the two
 * receive methods are what change m_value, and they then call notifyObservers so that widgets read
 * the new state. The angle drawer reads the model back through a plain pointer, which the
 * destructor clears.
 */
#include "ui_simulator/UICSim/CUICSimModelPFEItem.h"

#include "platform/peg/PegThing.h"
#include "platform/peg/PegTrig.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_framework/UIF/CUIFWidget.h"

#include <algorithm>

namespace UICSim
{

CUICSimModelPFEItem::CAngleDrawer::CAngleDrawer(CUICSimModelPFEItem* model) : m_model(model)
{
    TCSI_ASSERT(model != nullptr);
}

void CUICSimModelPFEItem::CAngleDrawer::drawMissing(PegThing* thing)
{
    if (m_model == nullptr || thing == nullptr)
        return;
    const PegRect& r = thing->mReal;
    const int cx = (r.left + r.right) / 2;
    const int cy = (r.top + r.bottom) / 2;
    // The default value points up; one unit of value is one turn, counter-clockwise.
    const int degrees = static_cast<int>(
        (static_cast<double>(m_model->getValue()) - m_model->getDefaultValue()) * 360 + 90);
    // A value 0.25 above the default gives 0.25 * 360 + 90 = 180 degrees, so the needle points
    // left.
    int32_t sine = 0;
    int32_t cosine = 0;
    pegLookupSinCos(degrees, sine, cosine);
    // The margin of 4 keeps the tip's square, which reaches 3 pixels past the needle's end, inside
    // the widget: 60 by 40 pixels give a radius of 16.
    const int radius = std::min<int>(r.width(), r.height()) / 2 - 4;
    const int dx = radius * cosine / 1024;
    const int dy = radius * sine / 1024;
    // Screen y grows downwards, so dy is subtracted to make a positive sine point up.
    thing->drawLine(cx, cy, cx + dx, cy - dy, PegColor(kNeedleColour, kNeedleColour, 0), 1);
    UIF::fillAspectKind8(thing, PegRect(cx - 3, cy - 3, cx + 3, cy + 3),
                         PegColor(kCentreColour, kCentreColour, PegColor::Fill), 1);
    UIF::fillAspectKind8(thing, PegRect(cx + dx - 3, cy - dy - 3, cx + dx + 3, cy - dy + 3),
                         PegColor(kTipColour, kTipColour, PegColor::Fill), 1);
}

CUICSimModelPFEItem::CUICSimModelPFEItem(const std::string& itemId, bool angle)
    : m_angle(angle), m_itemId(itemId)
{
    setItemFilter(m_itemId);
    subscribe(m_itemId, true);
}

CUICSimModelPFEItem::~CUICSimModelPFEItem()
{
    subscribe(m_itemId, false);
    if (m_angleDrawer)
        m_angleDrawer->m_model = nullptr;
}

UIF::IUIFBitmapProvider* CUICSimModelPFEItem::getBitmapProvider()
{
    if (!m_angle)
        return nullptr;
    if (!m_angleDrawer)
        m_angleDrawer = new CAngleDrawer(this);
    return m_angleDrawer.get();
}

float CUICSimModelPFEItem::getDisplayValue()
{
    return static_cast<float>(m_value * m_factor);
}

float CUICSimModelPFEItem::getValue()
{
    return static_cast<float>(m_value);
}

bool CUICSimModelPFEItem::isHighlighted()
{
    return getValue() != getDefaultValue();
}

void CUICSimModelPFEItem::setValue(float value)
{
    send(m_itemId, static_cast<double>(value));
}

void CUICSimModelPFEItem::notifyObservers()
{
    if (!m_quiet)
        UIF::CUIFDefaultValueModel::notifyObservers();
}

void CUICSimModelPFEItem::receive(const PFEI::CMsgPFEItemValueChanged& message)
{
    // A repeated value ends here, so observers hear only of real changes.
    if (message.getValue() == m_value)
        return;
    m_value = message.getValue();
    notifyObservers();
}

void CUICSimModelPFEItem::receive(const PFEI::CMsgPFEItemInitialized& message)
{
    if (message.getFactor() == 0.0 || message.getItemId() != m_itemId)
        return;
    m_value = message.getValue();
    m_factor = message.getFactor();
    // A range set by the panel or a widget before the announcement stays.
    if (getMinimum() == 0.0f && getMaximum() == 1.0f)
    {
        // Without this, notifications raised by the setters could show observers a new minimum
        // with the old maximum.
        m_quiet = true;
        setMinimum(static_cast<float>(message.getRangeMin()));
        setMaximum(static_cast<float>(message.getRangeMax()));
        m_quiet = false;
    }
    // Sent even if the value stayed the same, because the factor or the range may have changed.
    notifyObservers();
}

} // namespace UICSim
