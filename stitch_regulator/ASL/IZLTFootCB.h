// How a foot command, or a sub-statechart that runs foot commands, reports to whoever queued it
// (the controller or a sub-statechart). A run ends with exactly one of commandDone,
// commandFailed or commandTimeout, after the value reports that belong to it. Every operation
// has an empty default, so an implementer overrides only what it expects. Called on the
// stitch-regulator subsystem's thread.
#pragma once

namespace ASL
{

class CZltCommand;

class IZLTFootCB
{
public:
    virtual ~IZLTFootCB() = default;
    // The foot runs its application firmware.
    virtual void applicationStarted() {}
    virtual void commandDone() {}
    virtual void commandFailed() {}
    // After the last timeout of a run.
    virtual void commandTimeout() {}
    // The same three ends, naming the command that reports them: a caller that has several
    // commands under way (or results still queued from one it gave up) tells them apart. By
    // default they are the plain reports.
    virtual void commandDoneBy(const CZltCommand& /*command*/) { commandDone(); }
    virtual void commandFailedBy(const CZltCommand& /*command*/) { commandFailed(); }
    virtual void commandTimeoutBy(const CZltCommand& /*command*/) { commandTimeout(); }
    // The foot's firmware must be updated.
    virtual void downloadIsNecessary() {}
    virtual void fabricNotMoved() {}
    virtual void ledIsOn(bool /*on*/) {}
    // 'a' application firmware, 'p' bootloader.
    virtual void modeIs(char /*mode*/) {}
    // In words.
    virtual void pageSizeIs(unsigned char /*pageSize*/) {}
    virtual void resolutionIs(int /*resolution*/) {}
    virtual void xyDataIs(int /*x*/, int /*y*/) {}
};

} // namespace ASL
