#include "emulator/PFE/CItem.h"

#include "emulator/PFE/CExpression.h"
#include "emulator/PFE/CInputItem.h"
#include "emulator/PFE/COutputItem.h"

namespace PFE
{

void CItem::readItemId(CExpression& node)
{
    m_itemId = node.getAttribute("ItemId").getString();
}

void CInputItem::initializeItem(SYMI::CStepTokenPtr token)
{
    subscribe(m_itemId, true);
    send(m_itemId, getItemType(), false, std::string(), 0.0, 0.0, 0.0, 0.0, std::string());
    token = nullptr;
}

void CInputItem::resolveOperands()
{
    CInputExpression::resolveOperands();
    readItemId(*this);
}

void CInputItem::receive(const PFEI::CMsgPFEChangeItemValue& message)
{
    if (message.getItemId() == m_itemId)
    {
        changeValue(message.getValue());
    }
}

void COutputItem::initializeItem(SYMI::CStepTokenPtr token)
{
    {
        CMutexGuard guard(getPropagationMutex());
        CItem::send(m_itemId, getItemType(), true, m_description, getValue(), m_factor, m_rangeMin,
                    m_rangeMax, m_unit);
        m_route = &PFEI::CMsgPFEItemValueChanged::getRoute(m_itemId);
        m_initialized.store(true);
    }
    token = nullptr;
}

void COutputItem::resolveOperands()
{
    COutputExpression::resolveOperands();
    readItemId(*this);
    m_description = getAttribute("Description").getString();
    m_factor = getAttribute("Factor").getDouble();
    m_rangeMin = getAttribute("RangeMin").getDouble();
    m_rangeMax = getAttribute("RangeMax").getDouble();
    m_unit = getAttribute("Unit").getString();
}

void COutputItem::onValueChanged(double value)
{
    // A moving motor changes its items at every step; a message for an id nobody shows is not
    // made.
    if (m_initialized.load() && PFEI::CMsgPFEItemValueChanged::isHeard(*m_route))
    {
        PFEI::CMsgPFEItemValueChanged::CMsgPFEItemValueChangedSender::send(m_itemId, value,
                                                                           m_route);
    }
}

} // namespace PFE
