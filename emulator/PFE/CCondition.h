// The operator "Condition" of the expression file: TrueValue when Condition is true (not 0), else
// FalseValue.
#pragma once

#include "emulator/PFE/TOperandExpression.h"

namespace PFE
{

class CCondition : public TOperandExpression<3>
{
public:
    CCondition() : TOperandExpression(s_roles) {}
    const char* getName() const override { return "Condition"; }
    double calculate() override
    {
        // Only the selected operand is read (and so recomputed).
        return operandValue(0) != 0.0 ? operandValue(1) : operandValue(2);
    }

private:
    static constexpr const char* s_roles[3] = {"Condition", "TrueValue", "FalseValue"};
};

} // namespace PFE
