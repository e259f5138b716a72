/*
 * Plays each stored duration as one step inside a single block, or, without a callback, subtracts
 * the entry count and the cached sum at once. The cache must be reset whenever the list changes,
 * which read and setRamp do.
 */
#include "io/IOPI/CStepperRampStrategySimpleRamp.h"

#include "serialisation/SERI/Declare.h"

#include <numeric>

namespace IOPI
{

void CStepperRampStrategySimpleRamp::read(SERI::IInputStreamer& streamer)
{
    // Reset before the new list arrives, so that getSum below cannot return the sum of the old
    // one.
    m_sum = -1;
    IStepperRampStrategy::read(streamer);
    getSum();
}

void CStepperRampStrategySimpleRamp::serializeAttributes(SERI::ISerContext& context)
{
    IStepperRampStrategy::serializeAttributes(context);
    SERI::declare(context, "Ramp", m_ramp);
}

void CStepperRampStrategySimpleRamp::setRamp(std::vector<uint16_t> ramp)
{
    m_ramp = std::move(ramp);
    m_sum = -1;
}

// An empty ramp has the valid sum 0 and is not computed again. 32768 entries of 65535 still fit
// into 32 bits; one more saturates.
int32_t CStepperRampStrategySimpleRamp::getSum()
{
    if (m_sum < 0)
    {
        // At most 65535 per entry: the sum is kept in 64 bits and saturates at the 32-bit limit.
        const int64_t sum = std::accumulate(m_ramp.begin(), m_ramp.end(), int64_t{0});
        m_sum = static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX));
    }
    return m_sum;
}

// Three entries of 400, 300 and 300 turn 10 steps and time 5000 into 7 and 4000.
void CStepperRampStrategySimpleRamp::calculateDry(int32_t& steps, int32_t& time)
{
    steps -= static_cast<int32_t>(m_ramp.size());
    time -= getSum();
}

void CStepperRampStrategySimpleRamp::calculate(int32_t& steps, int32_t& time,
                                               IStepperRampCB* callback)
{
    if (callback == nullptr)
    {
        calculateDry(steps, time);
        return;
    }
    callback->enterBlock(1);
    for (uint16_t duration : m_ramp)
    {
        --steps;
        time -= duration;
        callback->step(duration);
    }
    callback->leaveBlock();
}

} // namespace IOPI
