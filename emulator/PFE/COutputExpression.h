// A node that publishes the value of its nested node "Value": the base of the simulated points
// the machine software reads and of the output items a panel watches. No type name of its own.
#pragma once

#include "emulator/PFE/TOperandExpression.h"

namespace PFE
{

class COutputExpression : public TOperandExpression<1>
{
public:
    double calculate() override { return operandValue(0); }

protected:
    COutputExpression() : TOperandExpression(s_roles) {}

private:
    static constexpr const char* s_roles[1] = {"Value"};
};

} // namespace PFE
