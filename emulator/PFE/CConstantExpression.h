// The operator "ConstantExpression" of the expression file: the number of its attribute
// "Value" (Type "Float"), read at set-up. No operand.
#pragma once

#include "emulator/PFE/CExpression.h"

namespace PFE
{

class CConstantExpression : public CExpression
{
public:
    const char* getName() const override { return "ConstantExpression"; }
    void resolveOperands() override { m_constant = getAttribute("Value").getDouble(); }
    double calculate() override { return m_constant; }

private:
    double m_constant = 0.0;
};

} // namespace PFE
