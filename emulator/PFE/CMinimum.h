// The operator "Minimum" of the expression file: InputA when it is less than InputB, else InputB.
#pragma once

#include "emulator/PFE/CJunction.h"

namespace PFE
{

class CMinimum : public CJunction
{
public:
    const char* getName() const override { return "Minimum"; }
    double calculate() override
    {
        const double a = inputA();
        const double b = inputB();
        return a < b ? a : b;
    }
};

} // namespace PFE
