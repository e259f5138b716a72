// The mode master's side of run-mode changes.
//
// The one subsystem that registers as mode master gets its calls here, on the system manager's
// thread: the end of booting, every completed change, and a request made while a change runs.
#pragma once

#include "runtime/SYMI/ERunModes.h"

namespace SYMI
{

class IChangeRunModeCB
{
public:
    virtual ~IChangeRunModeCB() = default;

    // A change was requested while another change was running; the running one goes on.
    virtual void onRunModeChangeRejected() = 0;
    // Booting has ended: the mode master may request the first run mode.
    virtual void onSystemStarted() = 0;
    // Every subsystem has entered the requested mode.
    virtual void onRunModeChanged(ERunModes /*runMode*/, ESYMISubModes /*subMode*/) {}
};

} // namespace SYMI
