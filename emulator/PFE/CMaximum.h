// The operator "Maximum" of the expression file: InputA when it is greater than InputB, else
// InputB.
#pragma once

#include "emulator/PFE/CJunction.h"

namespace PFE
{

class CMaximum : public CJunction
{
public:
    const char* getName() const override { return "Maximum"; }
    double calculate() override
    {
        const double a = inputA();
        const double b = inputB();
        return a > b ? a : b;
    }
};

} // namespace PFE
