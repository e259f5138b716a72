// The operator "Sinus" of the expression file: sin(2 pi x Input) / 2, so an input counted in
// revolutions gives a sine of amplitude 0.5 and a period of one revolution.
#pragma once

#include "emulator/PFE/TOperandExpression.h"

namespace PFE
{

class CSinus : public TOperandExpression<1>
{
public:
    CSinus() : TOperandExpression(s_roles) {}
    const char* getName() const override { return "Sinus"; }
    double calculate() override;

private:
    static constexpr const char* s_roles[1] = {"Input"};
};

} // namespace PFE
