// The stepper command runner of one stepper handler: keeps one current command and a queue of
// pending ones and takes each through prepare, arm, execute and done (or failed). While the
// current command waits for its trigger, later mergeable commands of the same kind are merged
// into it and it is prepared again, so the stepper moves to the newest target. An abort drops
// the queue at once and the current command as soon as the stepper is idle again; a
// preparation and an execution are never interrupted.
//
//     ROOT
//     ├── idle              evPrepared: arm → running    evFailed: failure handling
//     └── running           evFailed: failure handling → idle
//         ├── prepared      (entry: check the queue) evCheckPendingCmd: merge → pendingPrepares
//         │                 evTriggered: execute → executing    evAbort: drop → idle
//         ├── pendingPrepares  evPrepared: arm → prepared    evAbort → abortPending
//         ├── executing     evDone: done handling → idle
//         └── abortPending  evPrepared: drop → idle
//
// Runs on the handler's thread given at construction; runCmd and abortAll are called there.
// The commands' reports may come from any thread: they only post the runner's own events.
// The runner publishes the target of each completed move as the observable "<thread>-Pos".
#pragma once

#include "io/UHD/IStepperCmd.h"
#include "io/UHD/UHDEvents.h"
#include "platform/oxf/OMReactive.h"
#include "serialisation/TCSI/CObservableLong.h"

#include <deque>
#include <memory>

namespace UHD
{

class CStepperCmdRunner : public OMReactive, public IStepperCmd::IStepperCmdCB
{
public:
    class IStepperCmdRunnerCB
    {
    public:
        virtual ~IStepperCmdRunnerCB() = default;
        // Both are called before the finished command is deleted.
        virtual void cmdDone(IStepperCmd* command) = 0;
        virtual void cmdFailed(IStepperCmd* command) { (void)command; }
    };

    // A null thread is a broken invariant.
    explicit CStepperCmdRunner(OMThread* thread);
    // Drops the queue; a current command is detached from its executor and deleted.
    ~CStepperCmdRunner() override;

    // Takes ownership of command.
    void runCmd(IStepperCmd* command);
    // Drops every pending command; the current one once the stepper is idle.
    void abortAll();
    bool isBusy() const { return m_current != nullptr; }
    void setCallback(IStepperCmdRunnerCB* callback) { m_runnerCB = callback; }

    void cmdDone() override { post(m_evDone); }
    void cmdFailed() override { post(m_evFailed); }
    void cmdPrepared() override { post(m_evPrepared); }
    void cmdTriggered() override { post(m_evTriggered); }

    const TCSI::CObservableLong& getPositionObservable() const { return *m_position; }
    size_t getPendingCount() const { return m_pending.size(); }

private:
    enum class EEnd
    {
        eDone,
        eFailed,
        eAborted
    };

    void post(OMEvent& event);
    void startNext();
    void makeCurrent(IStepperCmd* command);
    // Merges the pending commands into the current one; true when one merged.
    bool mergePending();
    void complete(EEnd end);

    evStepperCmdAbort m_evAbort;
    evStepperCmdCheckPendingCmd m_evCheckPending;
    evStepperCmdDone m_evDone;
    evStepperCmdFailed m_evFailed;
    evStepperCmdPrepared m_evPrepared;
    evStepperCmdTriggered m_evTriggered;
    IStepperCmd* m_current = nullptr;
    std::unique_ptr<TCSI::CObservableLong> m_position;
    IStepperCmdRunnerCB* m_runnerCB = nullptr;
    std::deque<IStepperCmd*> m_pending;
};

} // namespace UHD
