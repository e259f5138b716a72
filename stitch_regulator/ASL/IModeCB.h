// The answer of the foot-mode statechart to the controller's question which foot mode the
// machine is in. Called on the stitch-regulator subsystem's thread.
#pragma once

namespace ASL
{

class IModeCB
{
public:
    virtual ~IModeCB() = default;
    // No foot mode is active.
    virtual void modeIsChanging() = 0;
    virtual void modeIsStitchRegulator() = 0;
    virtual void modeIsTestZltSensor() = 0;
};

} // namespace ASL
