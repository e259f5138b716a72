// The callback of a digital input change, of the end of a stepper motion and of the machine
// position's reports. Called on the thread on which the point detects the event (the caller's
// own thread for operations that complete at once): implementations only post an event to
// their own statechart.
#pragma once

#include <cstdint>

namespace IOPI
{

class IInterruptCB
{
public:
    virtual ~IInterruptCB() = default;
    // A report with a value and a state: a machine position with its direction of travel
    // (1 forwards, 0 backwards), or the position with 1 on synchronisation.
    virtual void onInterruptData(int32_t /*value*/, int /*state*/) {}
    // An event without data: an input changed, a motion ended.
    virtual void onInterrupt() = 0;
};

} // namespace IOPI
