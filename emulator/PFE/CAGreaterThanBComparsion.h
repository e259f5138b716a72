// The operator "AGreaterThanBComparsion" of the expression file: 1 when AValue > BValue, exactly,
// else 0.
#pragma once

#include "emulator/PFE/CComparsion.h"

namespace PFE
{

class CAGreaterThanBComparsion : public CComparsion
{
public:
    const char* getName() const override { return "AGreaterThanBComparsion"; }
    double calculate() override { return aValue() > bValue() ? 1.0 : 0.0; }
};

} // namespace PFE
