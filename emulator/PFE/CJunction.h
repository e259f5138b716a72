// The base of the two-input operators "Minimum", "Maximum", "Conjunction" and "Disjunction":
// operands "InputA" and "InputB", each pulled only when the operator reads it.
#pragma once

#include "emulator/PFE/TOperandExpression.h"

namespace PFE
{

class CJunction : public TOperandExpression<2>
{
protected:
    CJunction() : TOperandExpression(s_roles) {}

    double inputA() { return operandValue(0); }
    double inputB() { return operandValue(1); }

private:
    static constexpr const char* s_roles[2] = {"InputA", "InputB"};
};

} // namespace PFE
