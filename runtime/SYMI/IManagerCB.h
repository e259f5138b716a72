// The completion callback of one boot or mode-change step.
//
// A step token calls it exactly once per outcome: onDone when its last pointer goes, or
// onFatalError at once when the step is marked failed. It runs on whatever thread releases or
// fails the token, so implementations only post events.
#pragma once

namespace SYMI
{

class IManagerCB
{
public:
    virtual ~IManagerCB() = default;

    // The step finished.
    virtual void onDone() = 0;
    // The step failed; booting or the mode change stops.
    virtual void onFatalError() = 0;
};

} // namespace SYMI
