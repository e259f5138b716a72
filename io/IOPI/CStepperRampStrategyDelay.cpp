/*
 * Sends the configured pause to the sink, if there is one, and charges it to the time budget in
 * either case, which may turn negative; the steps stay untouched.
 */
#include "io/IOPI/CStepperRampStrategyDelay.h"

#include "serialisation/SERI/Declare.h"

namespace IOPI
{

void CStepperRampStrategyDelay::serializeAttributes(SERI::ISerContext& context)
{
    IStepperRampStrategy::serializeAttributes(context);
    SERI::declare(context, "DelayUs", m_delayUs);
}

void CStepperRampStrategyDelay::calculate(int32_t&, int32_t& time, IStepperRampCB* callback)
{
    if (callback != nullptr)
    {
        callback->enterBlock(1);
        sendPause(*callback, m_delayUs);
        callback->leaveBlock();
    }
    time -= m_delayUs;
}

} // namespace IOPI
