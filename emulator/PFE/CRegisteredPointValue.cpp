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
    IOPI::IIOPoint* point = registry != nullptr ? registry->getIOPoint(m_pointId) : nullptr;
    int value = 0;
    if (auto* analog = dynamic_cast<IOPI::IAnalogInput*>(point))
        return analog->read(value, 1) ? value : 0.0;
    if (auto* digital = dynamic_cast<IOPI::IDigitalInput*>(point))
        return digital->read(value) ? value : 0.0;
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
