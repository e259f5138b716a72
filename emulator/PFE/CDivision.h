// The operator "Division" of the expression file: Dividend / Divisor, unguarded: a zero divisor
// gives an infinity, or a NaN for a zero dividend (which a propagation never stores).
#pragma once

#include "emulator/PFE/TOperandExpression.h"

namespace PFE
{

class CDivision : public TOperandExpression<2>
{
public:
    CDivision() : TOperandExpression(s_roles) {}
    const char* getName() const override { return "Division"; }
    double calculate() override { return operandValue(0) / operandValue(1); }

private:
    static constexpr const char* s_roles[2] = {"Dividend", "Divisor"};
};

} // namespace PFE
