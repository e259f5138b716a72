/*
 * Sits between the speed measuring and the parameter system: it owns the measuring object,
 * receives its values as callback and passes on those that differ enough from the last published
 * one.
 */
#include "main_shaft/UMS/CSpeedMsgHandler.h"

#include "main_shaft/UMS/UMSTraceZone.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"

namespace UMS
{

CSpeedMsgHandler::CSpeedMsgHandler(OMThread* thread)
    : m_thread(thread), m_observable("Speed (rpm)", traceZone, 0)
{
}

CSpeedMsgHandler::~CSpeedMsgHandler() = default;

void CSpeedMsgHandler::start()
{
    // Made here and not in the constructor, because the measuring must be created on the main
    // shaft thread.
    m_measuring = std::make_unique<CSpeedMeasuring>(kIntervalMs, this, m_thread);
    publish(m_last);
}

void CSpeedMsgHandler::onSpeedMeasured(unsigned long rpm)
{
    const long speed = static_cast<long>(rpm);
    m_observable.setValue(static_cast<int32_t>(speed));
    // The comparison is with the last published speed, not the last measured one, so a slow drift
    // still gets through. After 100, the values 98 to 102 are held back and 103 is published.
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
