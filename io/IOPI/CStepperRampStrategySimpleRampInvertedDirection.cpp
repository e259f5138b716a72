/*
 * Plays the inherited list between two direction changes, while dry runs use the base class's
 * calculation.
 */
#include "io/IOPI/CStepperRampStrategySimpleRampInvertedDirection.h"

namespace IOPI
{

void CStepperRampStrategySimpleRampInvertedDirection::calculate(int32_t& steps, int32_t& time,
                                                                IStepperRampCB* callback)
{
    if (callback == nullptr)
    {
        calculateDry(steps, time);
        return;
    }
    callback->invertDirection();
    callback->enterBlock(1);
    for (uint16_t duration : m_ramp)
    {
        // Steps in the opposite direction lengthen the distance still to go: 10 steps and 3
        // entries leave 13.
        ++steps;
        time -= duration;
        callback->step(duration);
    }
    callback->leaveBlock();
    callback->invertDirection();
}

} // namespace IOPI
