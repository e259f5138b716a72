// The operator "Disjunction" of the expression file: 1 when either input is true (not 0); InputB is
// read only when InputA is false.
#pragma once

#include "emulator/PFE/CJunction.h"

namespace PFE
{

class CDisjunction : public CJunction
{
public:
    const char* getName() const override { return "Disjunction"; }
    double calculate() override { return inputA() != 0.0 || inputB() != 0.0 ? 1.0 : 0.0; }
};

} // namespace PFE
