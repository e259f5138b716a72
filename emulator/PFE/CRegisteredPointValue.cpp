/*
 * Polls a named input point on each tick and propagates a changed reading, keeping the looked-up
 * point until the registry or its stamp differs.
 */
#include "emulator/PFE/CRegisteredPointValue.h"

#include "io/IOPI/IAnalogInput.h"
#include "io/IOPI/IDigitalInput.h"
#include "io/IOPI/IIOPointMGR.h"

namespace PFE
{

CRegisteredPointValue::CRegisteredPointValue()
{
    CMsgPFETick::CMsgPFETickReceiver::setSynchronous(true);
}

void CRegisteredPointValue::resolveOperands()
{
    m_pointId = getAttribute("PointId").getString();
}

double CRegisteredPointValue::readPoint() const
{
    IOPI::IIOPointMGR* registry = IOPI::IIOPointMGR::getInstance();
    // Read ahead of the look-up: a registration landing in between leaves the older stamp stored,
    // so the next read looks the name up again.
    const uint64_t stamp = registry != nullptr ? registry->getRegistrationStamp() : 0;
    // A stamp of 0 never counts as resolved; without a registry both pointers become null and the
    // result is 0.
    if (registry != m_resolvedIn || stamp == 0 || stamp != m_resolvedStamp)
    {
        IOPI::IIOPoint* point = registry != nullptr ? registry->getIOPoint(m_pointId) : nullptr;
        m_analog = dynamic_cast<IOPI::IAnalogInput*>(point);
        m_digital = m_analog == nullptr ? dynamic_cast<IOPI::IDigitalInput*>(point) : nullptr;
        m_resolvedIn = registry;
        m_resolvedStamp = stamp;
    }
    int value = 0;
    if (m_analog != nullptr)
        return m_analog->read(value, 1) ? value : 0.0;
    if (m_digital != nullptr)
        return m_digital->read(value) ? value : 0.0;
    return 0.0;
}

void CRegisteredPointValue::receive(const CMsgPFETick&)
{
    const double value = readPoint();
    CMutexGuard guard(getPropagationMutex());
    if (value == m_value)
        return;
    m_value = value;
    propagateChange();
}

} // namespace PFE
