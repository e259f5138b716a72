// The answer of an automatic-update controller to the question which mode the machine should
// start in: found false when it has no wish.
#pragma once

#include "runtime/SYMI/ERunModes.h"

namespace AUCI
{

class IAUCPreferredModeCB
{
public:
    virtual ~IAUCPreferredModeCB() = default;
    virtual void preferredMode(bool found, SYMI::ESYMISubModes subMode,
                               SYMI::ERunModes runMode) = 0;
};

} // namespace AUCI
