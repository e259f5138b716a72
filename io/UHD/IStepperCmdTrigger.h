// What makes a prepared stepper command run: the command is armed with a callback that the
// trigger calls (triggered) when the moment has come, typically when the main shaft opens a
// position window. The trigger also tells commands how much time the window leaves for a move.
// Called on the thread of the stepper handler that owns the trigger.
#pragma once

#include <cstdint>

namespace UHD
{

class IStepperCmd;

class IStepperCmdTrigger
{
public:
    class IStepperCmdTriggerCB
    {
    public:
        virtual ~IStepperCmdTriggerCB() = default;
        virtual void triggered() = 0;
    };

    virtual ~IStepperCmdTrigger() = default;
    // Forgets the armed command (it is prepared again or dropped).
    virtual void reset() = 0;
    // The command has completed or was aborted.
    virtual void commandFinished(IStepperCmd* command) = 0;
    // Microseconds the window leaves for a move.
    virtual int32_t getWindowValue() = 0;
    virtual bool isInWindow() = 0;
    // Waits for the moment to run command, then calls notify's triggered; a null notify is a
    // broken invariant.
    virtual void arm(IStepperCmd* command, IStepperCmdTriggerCB* notify) = 0;
};

} // namespace UHD
