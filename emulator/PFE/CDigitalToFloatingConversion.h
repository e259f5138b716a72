// The operator "DigitalToFloatingConversion" of the expression file: A step count as a position:
// DigitalValue / Denominator, unguarded like a division.
#pragma once

#include "emulator/PFE/TOperandExpression.h"

namespace PFE
{

class CDigitalToFloatingConversion : public TOperandExpression<2>
{
public:
    CDigitalToFloatingConversion() : TOperandExpression(s_roles) {}
    const char* getName() const override { return "DigitalToFloatingConversion"; }
    double calculate() override { return operandValue(0) / operandValue(1); }

private:
    static constexpr const char* s_roles[2] = {"DigitalValue", "Denominator"};
};

} // namespace PFE
