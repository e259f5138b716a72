// The operator "Multiplication" of the expression file: FactorA x FactorB.
#pragma once

#include "emulator/PFE/TOperandExpression.h"

namespace PFE
{

class CMultiplication : public TOperandExpression<2>
{
public:
    CMultiplication() : TOperandExpression(s_roles) {}
    const char* getName() const override { return "Multiplication"; }
    double calculate() override { return operandValue(0) * operandValue(1); }

private:
    static constexpr const char* s_roles[2] = {"FactorA", "FactorB"};
};

} // namespace PFE
