// Runs foot commands one at a time: callers add a command with their callback to a ring of 16
// slots, the runner executes one, runs it again when it asks for a retry (its counters are not
// reset then) and takes the next when the command it runs reports its end.
//
//     ROOT
//       working    (entry: clear the queue)    evASLDoPrepareTerminate --> terminationPrepared
//         idle       (entry: dispatch the next waiting command)
//                    evASLAddToCmdList / enqueue, dispatch
//                    -- evASLExecuteCommand / reset its counters, execute --> executing
//         executing  evASLAddToCmdList / enqueue
//                    -- evASLOnCommandExecuted of the command it runs --> idle
//                    -- evASLOnCommandFailed, evASLOnCommandTimeout of it / execute again
//                       --> executing
//                    -- evASLOnCommandCancelled / detach the command, clear the queue --> idle
//
// A cancelled command is detached, so what it still reports reaches neither its caller nor the
// runner, and the end of any command but the one executing is ignored: a late end of a
// cancelled command never ends the next one early. A waiting command must find its slot free;
// a 17th one is a broken invariant. Every operation only queues an event to the runner itself;
// the runner, its commands and its callers live on the stitch-regulator subsystem's thread.
#pragma once

#include "platform/oxf/OMReactive.h"
#include "runtime/SYMI/CStepTokenPtr.h"
#include "stitch_regulator/ASL/IZltCommandExecutor.h"

#include <cstdint>

namespace ASL
{

class CCommandRunner : public OMReactive, public IZltCommandExecutor
{
public:
    static constexpr uint16_t SLOTS = 16;

    // A null thread is a broken invariant.
    explicit CCommandRunner(OMThread* thread);
    ~CCommandRunner() override;

    void start(const SYMI::CStepTokenPtr& token);
    void prepareTerminate(const SYMI::CStepTokenPtr& token);

    void addToCmdList(CZltCommand* command, IZLTFootCB* callback);
    // Drops the waiting commands and detaches the executing one; ignored while idle.
    void deleteLastCommands();

    void onCommandExecuted(CZltCommand* command) override;
    void onCommandFailed(CZltCommand* command, IZLTFootCB* callback) override;
    void onCommandTimeout(CZltCommand* command, IZLTFootCB* callback) override;

    // On the runner's thread: the command executing, or null.
    CZltCommand* getExecuting() const { return m_executing; }
    // On the runner's thread: the commands waiting in the ring.
    int getWaitingCount() const;

private:
    void buildStates();
    void post(OMEvent* event);
    void clearQueue();
    void enqueue(CZltCommand* command, IZLTFootCB* callback);
    void dispatchNext();
    void run(CZltCommand* command, IZLTFootCB* callback);

    IZLTFootCB* m_callbacks[SLOTS] = {};
    bool m_pending = false;
    CZltCommand* m_commands[SLOTS] = {};
    uint16_t m_writeIndex = 0;
    uint16_t m_readIndex = 0;
    CZltCommand* m_executing = nullptr;
};

} // namespace ASL
