/*
 * Tabulates a strategy by running it without a sink for each length, then answers look-ups from
 * two vectors indexed by step count. calculate must come first: until then both are empty and even
 * a look-up of 0 fails its assertion.
 */
#include "io/IOPI/CStepperRampProfile.h"

#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>
#include <cstdlib>

namespace IOPI
{

CStepperRampProfile::~CStepperRampProfile()
{
    m_maxima.clear();
    m_stepTimes.clear();
}

void CStepperRampProfile::calculate(const IStepperRampStrategyPtr& strategy, int32_t n)
{
    TCSI_ASSERT_TEXT(!strategy.isNull(), "ramp profile without a strategy");
    n = n < 0 ? -n : n;
    m_maxima.assign(1, 0);
    m_stepTimes.assign(1, 0);
    m_maxima.reserve(static_cast<size_t>(n) + 1);
    m_stepTimes.reserve(static_cast<size_t>(n) + 1);
    int32_t maximum = 0;
    for (int32_t i = 1; i <= n; ++i)
    {
        int32_t steps = i;
        int32_t time = 0;
        strategy->calculate(steps, time, nullptr);
        // From a budget of 0 the strategy subtracts what it uses: -1200 left means 1200 us.
        const int32_t stepTime = -time;
        m_stepTimes.push_back(stepTime);
        // A longer move can be the faster one: times 0, 500, 400 give maxima 0, 500, 500.
        maximum = std::max(maximum, stepTime);
        m_maxima.push_back(maximum);
    }
}

int32_t CStepperRampProfile::getMaximum(int32_t stepCount) const
{
    // Widened first, since the absolute value of INT32_MIN does not fit 32 bits.
    const size_t index = static_cast<size_t>(std::abs(static_cast<int64_t>(stepCount)));
    TCSI_ASSERT_TEXT(index < m_maxima.size(), "ramp profile look-up beyond its table");
    return m_maxima[index];
}

int32_t CStepperRampProfile::getStepValue(int32_t stepCount) const
{
    const size_t index = static_cast<size_t>(std::abs(static_cast<int64_t>(stepCount)));
    TCSI_ASSERT_TEXT(index < m_stepTimes.size(), "ramp profile look-up beyond its table");
    return m_stepTimes[index];
}

} // namespace IOPI
