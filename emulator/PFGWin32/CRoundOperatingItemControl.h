// An item of one turn: any value is brought into [0, 1).
#pragma once

#include "emulator/PFGWin32/COperatingItemControl.h"

#include <cmath>

namespace PFGWin32
{

class CRoundOperatingItemControl : public COperatingItemControl
{
public:
    using COperatingItemControl::COperatingItemControl;

    double normalizeInput(double value) const override
    {
        const double turn = std::fmod(value, 1.0);
        return turn < 0.0 ? turn + 1.0 : turn;
    }
};

} // namespace PFGWin32
