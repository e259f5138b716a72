// How the upper shaft control tells its user that the main shaft drive started or stopped. Called
// by the control's machine state observer on the control's thread.
#pragma once

namespace USCI
{

class IUpperShaftControlCB
{
public:
    virtual ~IUpperShaftControlCB() = default;
    // The drive reports that it runs.
    virtual void onMachineStarted() = 0;
    // The drive reports that its move ended; softStop when it ended with a soft stop.
    virtual void onMachineStopped(bool softStop) = 0;
};

} // namespace USCI
