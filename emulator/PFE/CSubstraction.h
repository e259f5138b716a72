// The operator "Substraction" of the expression file: Minuend - Subtrahend.
#pragma once

#include "emulator/PFE/TOperandExpression.h"

namespace PFE
{

class CSubstraction : public TOperandExpression<2>
{
public:
    CSubstraction() : TOperandExpression(s_roles) {}
    const char* getName() const override { return "Substraction"; }
    double calculate() override { return operandValue(0) - operandValue(1); }

private:
    static constexpr const char* s_roles[2] = {"Minuend", "Subtrahend"};
};

} // namespace PFE
