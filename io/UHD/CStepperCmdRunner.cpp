// The runner's chart and its queue handling; see the header for the diagram.
#include "io/UHD/CStepperCmdRunner.h"

#include "io/UHD/UHDTraceZone.h"
#include "runtime/MSGI/IThreadDirectory.h"
#include "runtime/THM/CThreadMGR.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <string>

namespace UHD
{

namespace
{
// The name the thread manager gives the calling thread, else the framework thread's own name.
std::string currentThreadName()
{
    // The marker doubles as the test for a missing name: if the thread manager does not exist or
    // leaves it unchanged, the framework thread is asked next.
    std::string name = "???";
    if (THM::CThreadMGR::hasInstance())
        THM::CThreadMGR::getInstance()->getThreadName(name,
                                                      MSGI::IThreadDirectory::getCurrentThreadId());
    if (name == "???")
    {
        if (OMThread* thread = OMThread::getCurrentThread())
            name = thread->getName();
    }
    return name;
}
} // namespace

CStepperCmdRunner::CStepperCmdRunner(OMThread* thread) : OMReactive(thread)
{
    TCSI_ASSERT_TEXT(thread != nullptr, "stepper command runner without thread");
    // The name is taken from the thread that constructs the runner, which need not be the thread
    // passed in.
    m_position =
        std::make_unique<TCSI::CObservableLong>(currentThreadName() + "-Pos", stepperPosZone, 0);

    // This state covers two situations: no command at all, and a current command whose prepare is
    // not yet answered. m_current tells them apart.
    OMLeafState& idle = root().leaf("idle");
    OMOrState& running = root().orState("running");
    OMLeafState& prepared = running.leaf("prepared");
    OMLeafState& pendingPrepares = running.leaf("pendingPrepares");
    OMLeafState& executing = running.leaf("executing");
    OMLeafState& abortPending = running.leaf("abortPending");

    idle.on<evStepperCmdPrepared>([this, &prepared] {
        // A report left over from a command that is gone prepares nothing.
        if (m_current != nullptr)
            transitionTo(prepared, [this] { m_current->prepared(true); });
    });
    // A failed prepare arrives here, as the command is still being prepared in idle. The chart
    // stays in idle while complete starts the next command.
    idle.on<evStepperCmdFailed>([this] { complete(EEnd::eFailed); });

    // Holds for each state inside running, so a failure while an abort waits also ends the
    // command, as failed rather than aborted.
    running.on<evStepperCmdFailed>(idle, [this] { complete(EEnd::eFailed); });

    prepared
        .onEntry([this] {
            // Commands queued while the current one was being prepared had their check event
            // arrive in a state that does not handle it, so the check is posted again on entry.
            if (!m_pending.empty())
                post(m_evCheckPending);
        })
        .on<evStepperCmdCheckPendingCmd>([this, &pendingPrepares] {
            if (!mergePending())
                return;
            // After a merge the loaded motion belongs to the old target. The command is marked
            // unprepared before it is prepared again, so it cannot be triggered with the outdated
            // motion.
            transitionTo(pendingPrepares, [this] {
                m_current->prepared(false);
                m_current->prepare();
            });
        })
        .on<evStepperCmdTriggered>(executing, [this] { m_current->execute(); })
        .on<evStepperCmdAbort>(idle, [this] { complete(EEnd::eAborted); });

    // An abort here waits in abortPending for the answer to the prepare under way. Going straight
    // to idle would let that answer pass for the next command's.
    pendingPrepares.on<evStepperCmdPrepared>(prepared, [this] { m_current->prepared(true); })
        .on<evStepperCmdAbort>(abortPending);

    executing.on<evStepperCmdDone>(idle, [this] { complete(EEnd::eDone); });

    abortPending.on<evStepperCmdPrepared>(idle, [this] { complete(EEnd::eAborted); });

    TCSI_ASSERT(startBehavior());
}

CStepperCmdRunner::~CStepperCmdRunner()
{
    // Waiting commands are owned by the runner and are deleted without a report.
    for (IStepperCmd* pending : m_pending)
        delete pending;
    m_pending.clear();
    // Deleting the command detaches it from its executor first, so no report is posted to
    // this runner from now on; then the runner's own events leave the queue while they live.
    delete m_current;
    m_current = nullptr;
    cancelEvents();
}

// Takes ownership of the command, which may already be deleted on return. If A is executing, B
// waits and C arrives with B's trigger and executor, B takes over C's target, C is deleted, and
// one move runs in place of two.
void CStepperCmdRunner::runCmd(IStepperCmd* command)
{
    TCSI_ASSERT(command != nullptr);
    for (IStepperCmd* pending : m_pending)
    {
        if (pending != m_current && pending->isMergeable() && pending->mergeWith(command))
        {
            delete command;
            return;
        }
    }
    if (m_current != nullptr)
    {
        m_pending.push_back(command);
        // Only the prepared state acts on this event. In the others it has no effect, and the
        // entry of prepared looks at the queue again.
        post(m_evCheckPending);
        return;
    }
    makeCurrent(command);
}

// Waiting commands go at once, without a report to the client, while the current one is ended by
// the chart through the event. A motion already executing runs to its end, as that state has no
// abort transition.
void CStepperCmdRunner::abortAll()
{
    for (IStepperCmd* pending : m_pending)
        delete pending;
    m_pending.clear();
    post(m_evAbort);
}

void CStepperCmdRunner::post(OMEvent& event)
{
    if (!send(&event))
        trace(TCSI::eError,
              "stepper command runner: event " + std::to_string(event.getId()) + " not queued");
}

void CStepperCmdRunner::makeCurrent(IStepperCmd* command)
{
    m_current = command;
    // Set before prepare, since an executor may answer within that call and the report would
    // otherwise be lost.
    m_current->setCallback(this);
    m_current->prepare();
}

void CStepperCmdRunner::startNext()
{
    if (m_pending.empty())
        return;
    IStepperCmd* next = m_pending.front();
    // Removed before it becomes current: mergePending asserts that the current command is not in
    // the queue, as it would be merged with itself and deleted.
    m_pending.pop_front();
    makeCurrent(next);
}

// Folds waiting commands into the current one, oldest first, so the newest target wins. With B, C
// and D waiting and only C refusing, B and D are merged and deleted and C stays queued. The result
// tells the chart whether a new prepare is needed.
bool CStepperCmdRunner::mergePending()
{
    if (m_current == nullptr || !m_current->isMergeable())
        return false;
    bool merged = false;
    for (auto it = m_pending.begin(); it != m_pending.end();)
    {
        TCSI_ASSERT_TEXT(*it != m_current, "the current stepper command is pending");
        if (m_current->mergeWith(*it))
        {
            delete *it;
            it = m_pending.erase(it);
            merged = true;
        }
        else
        {
            ++it;
        }
    }
    return merged;
}

// Ends the current command and starts the next. An aborted command reaches neither client
// callback, and the position changes only on success, so after a failure it still shows the last
// target reached.
void CStepperCmdRunner::complete(EEnd end)
{
    TCSI_ASSERT_TEXT(m_current != nullptr, "stepper command completed without current command");
    IStepperCmd* command = m_current;
    command->finished();
    if (end == EEnd::eDone)
    {
        // Set before the callback, so a client that reads the position there sees the new one.
        m_position->setValue(command->getTargetPosition());
        if (m_runnerCB != nullptr)
            m_runnerCB->cmdDone(command);
    }
    else if (end == EEnd::eFailed && m_runnerCB != nullptr)
    {
        m_runnerCB->cmdFailed(command);
    }
    // Cleared before startNext, which sets it to the next command; clearing it afterwards would
    // lose that one. The delete comes after the callbacks because they are handed the command.
    m_current = nullptr;
    delete command;
    startNext();
}

} // namespace UHD
