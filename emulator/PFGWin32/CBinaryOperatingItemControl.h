// An item of two states: any value but 0 sends 1.
#pragma once

#include "emulator/PFGWin32/COperatingItemControl.h"

namespace PFGWin32
{

class CBinaryOperatingItemControl : public COperatingItemControl
{
public:
    using COperatingItemControl::COperatingItemControl;

    double normalizeInput(double value) const override { return value == 0.0 ? 0.0 : 1.0; }
};

} // namespace PFGWin32
