// The operator "DFlipflop": InputNotSet 0 sets it (1), else InputNotReset 0 resets it (0), else a
// rising clock edge (from exactly 0 to above 0) takes InputData as it is; otherwise it holds.
#pragma once

#include "emulator/PFE/TOperandExpression.h"

namespace PFE
{

class CDFlipflop : public TOperandExpression<4>
{
public:
    CDFlipflop() : TOperandExpression(s_roles) {}
    const char* getName() const override { return "DFlipflop"; }

    double calculate() override
    {
        double result = getCachedValue();
        const double clock = operandValue(0);
        if (operandValue(3) == 0.0)
        {
            result = 1.0;
        }
        else if (operandValue(2) == 0.0)
        {
            result = 0.0;
        }
        else if (m_previousClock == 0.0 && clock > 0.0)
        {
            result = operandValue(1);
        }
        m_previousClock = clock;
        return result;
    }

private:
    static constexpr const char* s_roles[4] = {"InputClock", "InputData", "InputNotReset",
                                               "InputNotSet"};
    double m_previousClock = 0.0;
};

} // namespace PFE
