// The shape every composite foot command shares (the initialisation, the service information,
// the firmware download): a foot command that the controller queues on its first runner and, at
// the same time, a statechart that queues its own foot commands on the second runner with itself
// as their caller. Their reports only post events to the statechart (commandDone, commandFailed,
// commandTimeout; modeIs and resolutionIs with their value); a refused post is a broken
// invariant until the statechart has terminated. A composite reports one outcome per run to its
// own caller and then calls finish, so the first runner hears of the end after the caller.
//
// Made once by the controller, which keeps it; everything runs on the stitch-regulator
// subsystem's thread.
#pragma once

#include "platform/oxf/OMReactive.h"
#include "runtime/SYMI/CStepTokenPtr.h"
#include "stitch_regulator/ASL/CZltCommand.h"
#include "stitch_regulator/ASL/IZLTFootCB.h"

namespace ASL
{

class CCommandRunner;

class CZltCompositeCommand : public OMReactive, public CZltCommand, public IZLTFootCB
{
public:
    ~CZltCompositeCommand() override;

    // Starts the behaviour; fails the step when it does not start.
    void start(const SYMI::CStepTokenPtr& token);
    // Posts evASLDoPrepareTerminate with the step, which completes when the event is deleted.
    void prepareTerminate(const SYMI::CStepTokenPtr& token);
    // The controller's second runner, where the composite's own commands run.
    void setCommandRunner(CCommandRunner* runner) { m_runner = runner; }

    // Composites wait for their commands, never for a reply of their own.
    void checkReply() override {}

    void commandDone() override;
    void commandFailed() override;
    void commandTimeout() override;
    void modeIs(char mode) override;
    void resolutionIs(int resolution) override;
    // No command of a composite but the download's reports a page size: a broken invariant.
    void pageSizeIs(unsigned char pageSize) override;

protected:
    // A null thread is a broken invariant; name is for the assertion texts.
    CZltCompositeCommand(OMThread* thread, CZLTReader& reader, CZLTWriter& writer,
                         const char* name);

    void postEvent(OMEvent* event);
    // Queues one of the composite's commands on the second runner, with itself as caller.
    void queue(CZltCommand& command);
    const char* name() const { return m_name; }

private:
    CCommandRunner* m_runner = nullptr;
    const char* m_name;
};

} // namespace ASL
