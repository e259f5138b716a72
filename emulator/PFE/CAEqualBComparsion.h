// The operator "AEqualBComparsion" of the expression file: 1 when AValue equals BValue exactly (0
// and -0 are equal), else 0.
#pragma once

#include "emulator/PFE/CComparsion.h"

namespace PFE
{

class CAEqualBComparsion : public CComparsion
{
public:
    const char* getName() const override { return "AEqualBComparsion"; }
    double calculate() override { return aValue() == bValue() ? 1.0 : 0.0; }
};

} // namespace PFE
