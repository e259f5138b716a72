// A source of stitch commands for the coordinate distributor: regular sewing with its history
// (the command supplier), or an inserted sequence of tie-up or securing stitches. The
// distributor asks the current generator for the next command at every stitch and for updated
// commands after a parameter change; the generator reports back through the distributor's
// callback. Runs on the sewing controller thread.
#pragma once

#include "pattern_processor/USP/CCommand.h"

#include <list>

namespace SWC
{

class CSwcCoordDistributorCB;

class ISwcCommandGenerator
{
public:
    virtual ~ISwcCommandGenerator() = default;

    // The command to process next; last is the one the distributor processed last. The
    // default hands out produceNextCommand() and ignores last.
    virtual USP::CCommandPtr getNextCommand(USP::CCommandPtr last);
    // The next command, null when there is none.
    virtual USP::CCommandPtr produceNextCommand() = 0;
    // 1 the command supplier, 2 the tie-up supplier, 0 anything else.
    virtual int getGeneratorKind() { return 0; }
    // Appends the updated commands after a change of parameterId (-1: none). immediate is set
    // when the distributor asks in the relative window while the machine stands; command is the
    // distributor's last command.
    virtual void getUpdatedCommands(std::list<USP::CCommandPtr>& commands, bool immediate,
                                    int parameterId, USP::CCommandPtr command) = 0;
    virtual bool hasCommands() { return false; }
    virtual bool hasDualLayeredMoves() { return false; }
    // Tell the callback, when there is one.
    virtual void notifyBackSteppingActive();
    virtual void notifyRegularSewing();
    virtual void restart() {}
    virtual void start(USP::CCommandPtr /*last*/) {}
    // The distributor's stitch length of the command it took; only regular sewing counts it.
    virtual void addStitchLength(float /*length*/) {}

    void setCallback(CSwcCoordDistributorCB* callback) { m_callback = callback; }
    CSwcCoordDistributorCB* getCallback() const { return m_callback; }

protected:
    ISwcCommandGenerator() = default;

    // Not owned; null until the distributor sets it.
    CSwcCoordDistributorCB* m_callback = nullptr;
};

} // namespace SWC
