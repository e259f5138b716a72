// The microstep divisor (1, 2, 4 or 8) of the sink's following steps; others are refused with
// the tree.
#pragma once

#include "io/IOPI/IStepperRampStrategy.h"

namespace IOPI
{

class CStepperRampStrategyUseStepDivisor : public IStepperRampStrategy
{
public:
    static constexpr const char* className = "CStepperRampStrategyUseStepDivisor";

    const char* getName() const override { return className; }
    void serializeAttributes(SERI::ISerContext& context) override;
    void calculate(int32_t& steps, int32_t& time, IStepperRampCB* callback) override;
    int32_t getStepCount() override { return 0; }
    std::string checkAttributes() override;

    void setStepDivisor(uint16_t divisor) { m_stepDivisor = divisor; }

private:
    uint16_t m_stepDivisor = 1;
};

} // namespace IOPI
