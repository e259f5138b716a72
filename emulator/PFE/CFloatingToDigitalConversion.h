// The operator "FloatingToDigitalConversion" of the expression file: A position in revolutions as
// the step within the revolution: fmod(floor(Denominator x FloatingValue), Denominator), negative
// for a negative position.
#pragma once

#include "emulator/PFE/TOperandExpression.h"

#include <cmath>

namespace PFE
{

class CFloatingToDigitalConversion : public TOperandExpression<2>
{
public:
    CFloatingToDigitalConversion() : TOperandExpression(s_roles) {}
    const char* getName() const override { return "FloatingToDigitalConversion"; }
    double calculate() override
    {
        const double denominator = operandValue(1);
        return std::fmod(std::floor(denominator * operandValue(0)), denominator);
    }

private:
    static constexpr const char* s_roles[2] = {"FloatingValue", "Denominator"};
};

} // namespace PFE
