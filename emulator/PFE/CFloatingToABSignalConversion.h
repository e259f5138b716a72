// The operator "FloatingToABSignalConversion" of the expression file: A position in revolutions as
// the phase of a two-channel encoder signal: the step within the revolution modulo 4 (0 to 3, or 0
// to -3 for a negative position).
#pragma once

#include "emulator/PFE/TOperandExpression.h"

#include <cmath>

namespace PFE
{

class CFloatingToABSignalConversion : public TOperandExpression<2>
{
public:
    CFloatingToABSignalConversion() : TOperandExpression(s_roles) {}
    const char* getName() const override { return "FloatingToABSignalConversion"; }
    double calculate() override
    {
        const double denominator = operandValue(1);
        return std::fmod(std::fmod(std::floor(denominator * operandValue(0)), denominator), 4.0);
    }

private:
    static constexpr const char* s_roles[2] = {"FloatingValue", "Denominator"};
};

} // namespace PFE
