// Picks one child that makes exactly the asked steps: with Fastest the one that leaves the
// most time; otherwise the slowest that still fits the budget, or else the one that overruns
// it least. Without such a child nothing happens.
#pragma once

#include "io/IOPI/CStepperRampStrategyWithChildren.h"

namespace IOPI
{

class CStepperRampStrategyBestSpeed : public CStepperRampStrategyWithChildren
{
public:
    static constexpr const char* className = "CStepperRampStrategyBestSpeed";

    const char* getName() const override { return className; }
    void serializeAttributes(SERI::ISerContext& context) override;
    void calculate(int32_t& steps, int32_t& time, IStepperRampCB* callback) override;
    // The smallest child count (0 without children).
    int32_t getStepCount() override;

    void setFastest(bool fastest) { m_fastest = fastest; }

private:
    bool m_fastest = true;
};

} // namespace IOPI
