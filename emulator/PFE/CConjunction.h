// The operator "Conjunction" of the expression file: 1 when both inputs are true (not 0); InputB is
// read only when InputA is true.
#pragma once

#include "emulator/PFE/CJunction.h"

namespace PFE
{

class CConjunction : public CJunction
{
public:
    const char* getName() const override { return "Conjunction"; }
    double calculate() override { return inputA() != 0.0 && inputB() != 0.0 ? 1.0 : 0.0; }
};

} // namespace PFE
