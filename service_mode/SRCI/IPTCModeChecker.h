// The service subsystem's production-test master as the start-up investigation asks it: which
// mode the machine should start in. The answer comes through the callback, at once or later.
#pragma once

#include "runtime/SYMI/ERunModes.h"

namespace SRCI
{

class IPTCPreferredModeCB
{
public:
    virtual ~IPTCPreferredModeCB() = default;
    virtual void preferredMode(bool found, SYMI::ESYMISubModes subMode,
                               SYMI::ERunModes runMode) = 0;
};

class IPTCModeChecker
{
public:
    virtual ~IPTCModeChecker() = default;
    virtual void getPreferredMode(IPTCPreferredModeCB* callback) = 0;
};

} // namespace SRCI
