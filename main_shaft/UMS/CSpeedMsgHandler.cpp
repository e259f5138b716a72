#include "main_shaft/UMS/CSpeedMsgHandler.h"

#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"

namespace UMS
{

void CSpeedMsgHandler::start(CWindowEncoderManager* manager)
{
    m_measuring = std::make_unique<CSpeedMeasuring>(kIntervalMs, this, manager);
    publish(m_last);
}

void CSpeedMsgHandler::onSpeedMeasured(unsigned long rpm)
{
    const long speed = static_cast<long>(rpm);
    m_observedSpeed = speed;
    if (speed > m_last + kHysteresis || speed < m_last - kHysteresis)
    {
        publish(speed);
        m_last = speed;
    }
}

void CSpeedMsgHandler::publish(long rpm)
{
    send(PARI::CParameterPtr(
        new PARI::CParameter(PARI::TAV_CURRENT_SPEED, new PARI::CVariant(static_cast<int32_t>(rpm)),
                             new PARI::CVariant(int32_t{0}), new PARI::CVariant(int32_t{1200}))));
}

} // namespace UMS
