// An item of a range: a value outside it sends the nearer end.
#pragma once

#include "emulator/PFGWin32/COperatingItemControl.h"

namespace PFGWin32
{

class CFloatingOperatingItemControl : public COperatingItemControl
{
public:
    using COperatingItemControl::COperatingItemControl;

    double normalizeInput(double value) const override
    {
        if (value < getRangeMin())
            return getRangeMin();
        if (value > getRangeMax())
            return getRangeMax();
        return value;
    }
};

} // namespace PFGWin32
