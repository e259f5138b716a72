// A participant of the power-down: told when the power goes (onPowerDown) and when the
// power-down has run through all participants (onPowerDownFinished). Participants with a lower
// order are told first.
#pragma once

namespace PDOI
{

class IPowerDownCB
{
public:
    virtual ~IPowerDownCB() = default;
    virtual int getPowerDownOrder() { return 4; }
    virtual void onPowerDown() = 0;
    virtual void onPowerDownFinished() = 0;
};

// The power-down observer of a power-down observer manager: participants register for their
// lifetime and unregister before they go.
class IPowerDownObserver
{
public:
    virtual ~IPowerDownObserver() = default;
    virtual void unregisterPowerDownCB(IPowerDownCB* participant) = 0;
    virtual void registerPowerDownCB(IPowerDownCB* participant) = 0;
};

} // namespace PDOI
