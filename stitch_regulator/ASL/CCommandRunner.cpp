/*
 * Runs foot commands one at a time, in the order they were added. The public methods only post
 * events; the queue and m_executing are changed in the statechart's reactions. A command waits in
 * a ring of slots, is taken out by dispatchNext, travels in an evASLExecuteCommand event and then
 * runs in the executing state. The command reports its end, failure or timeout back through the
 * runner, which either returns to idle for the next command or runs the same one again.
 */
#include "stitch_regulator/ASL/CCommandRunner.h"

#include "platform/oxf/OMFinalState.h"
#include "platform/oxf/OMLeafState.h"
#include "platform/oxf/OMOrState.h"
#include "runtime/SYMI/CStepToken.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "stitch_regulator/ASL/ASLEvents.h"
#include "stitch_regulator/ASL/CZltCommand.h"

namespace ASL
{

CCommandRunner::CCommandRunner(OMThread* thread) : OMReactive(thread)
{
    TCSI_ASSERT(thread != nullptr);
    // Owned by the controller: reaching the final state does not delete it.
    setShouldDelete(false);
    buildStates();
}

CCommandRunner::~CCommandRunner()
{
    cancelEvents();
}

void CCommandRunner::buildStates()
{
    OMOrState& working = root().orState("working");
    OMLeafState& idle = working.leaf("idle");
    OMLeafState& executing = working.leaf("executing");
    OMFinalState& terminationPrepared = root().finalState("terminationPrepared");

    // Entering the outer state comes before entering idle, so the first dispatchNext finds an
    // empty queue. Moves between idle and executing stay inside the outer state and keep the
    // queue.
    working.onEntry([this] { clearQueue(); });
    working.on<evASLDoPrepareTerminate>(terminationPrepared);

    // Coming back from executing passes through here, which is what starts the next waiting
    // command.
    idle.onEntry([this] { dispatchNext(); });
    idle.on<evASLAddToCmdList>([this](evASLAddToCmdList& e) {
        enqueue(e.command, e.callback);
        dispatchNext();
    });
    idle.on<evASLExecuteCommand>([this, &executing](evASLExecuteCommand& e) {
        transitionTo(executing, [this, &e] {
            m_pending = false;
            // The counters are reset only on this first run. The reruns after a failure or timeout
            // below leave them alone, so the command's retries add up.
            e.command->resetRetryCounters();
            run(e.command, e.callback);
        });
    });
    // A late end of a cancelled command, and a cancel with nothing executing.
    idle.on<evASLOnCommandExecuted>([] {});
    idle.on<evASLOnCommandCancelled>([] {});

    executing.on<evASLAddToCmdList>(
        [this](evASLAddToCmdList& e) { enqueue(e.command, e.callback); });
    executing.on<evASLOnCommandExecuted>([this, &idle](evASLOnCommandExecuted& e) {
        // A report from a command that is no longer the current one must not end the current one.
        if (e.command != m_executing)
            return;
        transitionTo(idle, [this] { m_executing = nullptr; });
    });
    executing.on<evASLOnCommandFailed>([this, &executing](evASLOnCommandFailed& e) {
        if (e.command == m_executing)
            transitionTo(executing, [this, &e] { run(e.command, e.callback); });
    });
    executing.on<evASLOnCommandTimeout>([this, &executing](evASLOnCommandTimeout& e) {
        if (e.command == m_executing)
            transitionTo(executing, [this, &e] { run(e.command, e.callback); });
    });
    executing.on<evASLOnCommandCancelled>([this, &idle] {
        transitionTo(idle, [this] {
            // The command is detached while m_executing still points to it; the waiting commands
            // are then dropped too, so the entry into idle finds nothing to dispatch.
            if (m_executing != nullptr)
                m_executing->detach();
            m_executing = nullptr;
            clearQueue();
        });
    });
}

void CCommandRunner::post(OMEvent* event)
{
    // Once terminated the statechart takes nothing more; before, a refusal is a broken invariant.
    if (!send(event))
        TCSI_ASSERT_TEXT(isTerminated(), "the foot command runner's queue refused an event");
}

void CCommandRunner::start(const SYMI::CStepTokenPtr& token)
{
    if (!startBehavior() && !token.isNull())
        token.get()->fail();
}

void CCommandRunner::prepareTerminate(const SYMI::CStepTokenPtr& token)
{
    post(new evASLDoPrepareTerminate(token));
}

void CCommandRunner::addToCmdList(CZltCommand* command, IZLTFootCB* callback)
{
    TCSI_ASSERT(command != nullptr);
    post(new evASLAddToCmdList(command, callback));
}

void CCommandRunner::deleteLastCommands()
{
    post(new evASLOnCommandCancelled);
}

void CCommandRunner::onCommandExecuted(CZltCommand* command)
{
    post(new evASLOnCommandExecuted(command));
}

void CCommandRunner::onCommandFailed(CZltCommand* command, IZLTFootCB* callback)
{
    post(new evASLOnCommandFailed(command, callback));
}

void CCommandRunner::onCommandTimeout(CZltCommand* command, IZLTFootCB* callback)
{
    post(new evASLOnCommandTimeout(command, callback));
}

int CCommandRunner::getWaitingCount() const
{
    int count = 0;
    // Filled slots are counted because the indexes cannot tell: they are equal both when the ring
    // is empty and when it is full.
    for (const CZltCommand* command : m_commands)
        count += command != nullptr ? 1 : 0;
    return count;
}

void CCommandRunner::clearQueue()
{
    // Only the pointers are dropped; the commands themselves are not deleted here.
    for (uint16_t i = 0; i < SLOTS; ++i)
    {
        m_commands[i] = nullptr;
        m_callbacks[i] = nullptr;
    }
    m_writeIndex = 0;
    m_readIndex = 0;
    m_pending = false;
}

void CCommandRunner::enqueue(CZltCommand* command, IZLTFootCB* callback)
{
    // With 16 commands waiting the write index has wrapped to the oldest one, whose slot is still
    // filled. Storing there would lose that command.
    TCSI_ASSERT_TEXT(m_commands[m_writeIndex] == nullptr,
                     "a 17th foot command waits: the command runner holds 16");
    m_commands[m_writeIndex] = command;
    m_callbacks[m_writeIndex] = callback;
    m_writeIndex = static_cast<uint16_t>((m_writeIndex + 1) % SLOTS);
}

void CCommandRunner::dispatchNext()
{
    CZltCommand* command = m_commands[m_readIndex];
    // m_pending covers the gap between posting the execute event and handling it. If A and B are
    // added in idle, A is posted at once and B stays queued until A has ended and idle is entered
    // again.
    if (m_pending || command == nullptr)
        return;
    IZLTFootCB* callback = m_callbacks[m_readIndex];
    m_commands[m_readIndex] = nullptr;
    m_callbacks[m_readIndex] = nullptr;
    m_readIndex = static_cast<uint16_t>((m_readIndex + 1) % SLOTS);
    m_pending = true;
    post(new evASLExecuteCommand(command, callback));
}

void CCommandRunner::run(CZltCommand* command, IZLTFootCB* callback)
{
    // m_executing is set before the command starts, because its reports are compared with it.
    m_executing = command;
    command->execute(callback, this);
}

} // namespace ASL
