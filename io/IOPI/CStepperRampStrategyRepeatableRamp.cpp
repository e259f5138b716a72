/*
 * Finds the step and time cost of one pass by a dry run of the children, then plays as many whole
 * passes as fit. Steps that do not fill a pass stay in steps for the caller, as does the time
 * left.
 */
#include "io/IOPI/CStepperRampStrategyRepeatableRamp.h"

#include <algorithm>

namespace IOPI
{

void CStepperRampStrategyRepeatableRamp::calculate(int32_t& steps, int32_t& time,
                                                   IStepperRampCB* callback)
{
    int32_t s = steps;
    int32_t t = time;
    // A null callback makes this a dry run on copies; the drop in the copies is the cost of one
    // pass.
    calculateChildren(s, t, nullptr);
    const int32_t passSteps = steps - s;
    const int64_t passTime = static_cast<int64_t>(time) - t;
    // A pass without steps can never fill the distance and would divide by zero below; steps and
    // time stay untouched.
    if (passSteps <= 0)
        return;
    // With 35 steps and a pass of 10 this gives 3 passes and leaves 5 steps; a pass longer than
    // the distance gives 0.
    const int32_t passes = steps / passSteps;
    if (callback != nullptr)
    {
        for (int32_t left = passes; left > 0;)
        {
            // 600 passes become blocks of 255, 255 and 90.
            const int32_t block = std::min(left, MAX_BLOCK_REPEATS);
            callback->enterBlock(block);
            // Fresh copies for each block make the recorded pass start from the same values as the
            // dry run.
            int32_t passStepsLeft = steps;
            int32_t passTimeLeft = time;
            calculateChildren(passStepsLeft, passTimeLeft, callback);
            callback->leaveBlock();
            left -= block;
        }
    }
    steps -= passSteps * passes;
    const int64_t remaining = static_cast<int64_t>(time) - passTime * passes;
    time = static_cast<int32_t>(std::clamp<int64_t>(remaining, INT32_MIN, INT32_MAX));
}

} // namespace IOPI
