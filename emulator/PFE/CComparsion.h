// The base of the comparisons "ALessThanBComparsion", "AGreaterThanBComparsion" and
// "AEqualBComparsion": operands "AValue" and "BValue"; the result is exactly 1 or 0.
#pragma once

#include "emulator/PFE/TOperandExpression.h"

namespace PFE
{

class CComparsion : public TOperandExpression<2>
{
protected:
    CComparsion() : TOperandExpression(s_roles) {}

    double aValue() { return operandValue(0); }
    double bValue() { return operandValue(1); }

private:
    static constexpr const char* s_roles[2] = {"AValue", "BValue"};
};

} // namespace PFE
