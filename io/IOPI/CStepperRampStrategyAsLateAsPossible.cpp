/*
 * With a sink the children run twice: a dry run finds the spare time, then the real run follows
 * the pause with the budget cut by it.
 */
#include "io/IOPI/CStepperRampStrategyAsLateAsPossible.h"

namespace IOPI
{

void CStepperRampStrategyAsLateAsPossible::calculate(int32_t& steps, int32_t& time,
                                                     IStepperRampCB* callback)
{
    int32_t s = steps;
    int32_t t = time;
    calculateChildren(s, t, nullptr);
    if (s == 0 && t > 0)
    {
        if (callback != nullptr)
        {
            callback->enterBlock(1);
            sendPause(*callback, t);
            callback->leaveBlock();
        }
        // Budget 5000, need 2000: 3000 is paused and the children get 2000.
        time -= t;
        t = 0;
    }
    if (callback != nullptr)
    {
        calculateChildren(steps, time, callback);
    }
    else
    {
        steps = s;
        time = t;
    }
}

} // namespace IOPI
