// The callback of a confirmation handle: told once when the handle completes (its last pointer
// went) or each time it is failed. It runs on whichever thread releases or fails the handle, so
// implementations only post events.
#pragma once

namespace UICI
{

class IUIConfirmationCB
{
public:
    virtual ~IUIConfirmationCB() = default;

    virtual void onUIConfirmDone() = 0;
    virtual void onUIConfirmFailed() = 0;
};

} // namespace UICI
