// Whoever runs foot commands (the command runner): told by a command when its run has ended
// and when it wants to be run again for the same caller. Called on the stitch-regulator
// subsystem's thread.
#pragma once

namespace ASL
{

class CZltCommand;
class IZLTFootCB;

class IZltCommandExecutor
{
public:
    virtual ~IZltCommandExecutor() = default;
    // The run has ended (success or final failure); the caller has been told first.
    virtual void onCommandExecuted(CZltCommand* command) = 0;
    // Run the same command again after a rejected reply or a retryable stream error.
    virtual void onCommandFailed(CZltCommand* command, IZLTFootCB* callback) = 0;
    // Run the same command again after a timeout.
    virtual void onCommandTimeout(CZltCommand* command, IZLTFootCB* callback) = 0;
};

} // namespace ASL
