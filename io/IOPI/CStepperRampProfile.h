// The move durations of one strategy, tabulated once: for every step count up to n, the time a
// move of exactly that many steps takes and the longest time of any move of at most that many
// steps. A handler's thread calculates and reads it.
#pragma once

#include "io/IOPI/IStepperRampStrategy.h"

#include <cstdint>
#include <vector>

namespace IOPI
{

class CStepperRampProfile
{
public:
    CStepperRampProfile() = default;
    ~CStepperRampProfile();

    // Dry runs of the strategy for 1 .. |n| steps with a budget of 0; a null strategy is a
    // broken invariant.
    void calculate(const IStepperRampStrategyPtr& strategy, int32_t n);
    // By the absolute step count; beyond the table is a broken invariant.
    int32_t getMaximum(int32_t stepCount) const;
    int32_t getStepValue(int32_t stepCount) const;
    size_t getSize() const { return m_stepTimes.size(); }

private:
    std::vector<int32_t> m_maxima;
    std::vector<int32_t> m_stepTimes;
};

} // namespace IOPI
