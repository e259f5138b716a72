// The operator "Addition" of the expression file: SummandA + SummandB.
#pragma once

#include "emulator/PFE/TOperandExpression.h"

namespace PFE
{

class CAddition : public TOperandExpression<2>
{
public:
    CAddition() : TOperandExpression(s_roles) {}
    const char* getName() const override { return "Addition"; }
    double calculate() override { return operandValue(0) + operandValue(1); }

private:
    static constexpr const char* s_roles[2] = {"SummandA", "SummandB"};
};

} // namespace PFE
