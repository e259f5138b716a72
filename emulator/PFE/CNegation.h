// The operator "Negation" of the expression file: 1 when Input is 0 (either sign), else 0.
#pragma once

#include "emulator/PFE/TOperandExpression.h"

namespace PFE
{

class CNegation : public TOperandExpression<1>
{
public:
    CNegation() : TOperandExpression(s_roles) {}
    const char* getName() const override { return "Negation"; }
    double calculate() override { return operandValue(0) == 0.0 ? 1.0 : 0.0; }

private:
    static constexpr const char* s_roles[1] = {"Input"};
};

} // namespace PFE
