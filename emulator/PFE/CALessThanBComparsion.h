// The operator "ALessThanBComparsion" of the expression file: 1 when AValue < BValue, exactly, else
// 0.
#pragma once

#include "emulator/PFE/CComparsion.h"

namespace PFE
{

class CALessThanBComparsion : public CComparsion
{
public:
    const char* getName() const override { return "ALessThanBComparsion"; }
    double calculate() override { return aValue() < bValue() ? 1.0 : 0.0; }
};

} // namespace PFE
