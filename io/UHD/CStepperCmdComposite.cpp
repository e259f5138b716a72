// The composite's chart; see the header for the diagram.
#include "io/UHD/CStepperCmdComposite.h"

#include "io/UHD/UHDTraceZone.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <string>

namespace UHD
{

// The base gets a null executor because each child brings its own.
CStepperCmdComposite::CStepperCmdComposite(IStepperCmdTrigger* trigger, IStepperCmd* first,
                                           IStepperCmd* second, OMThread* thread)
    : OMReactive(thread), IStepperCmd(trigger, nullptr), m_first(first), m_second(second)
{
    TCSI_ASSERT_TEXT(first != nullptr && second != nullptr, "composite without command");
    TCSI_ASSERT_TEXT(thread != nullptr, "composite without thread");
    m_first->setTrigger(trigger);
    m_second->setTrigger(trigger);
    // The runner owns the composite and deletes it.
    setShouldDelete(false);

    OMLeafState& idle = root().leaf("idle");
    OMLeafState& preparingCmd1 = root().leaf("preparingCmd1");
    OMLeafState& cmd1Prepared = root().leaf("cmd1Prepared");
    OMLeafState& executingCmd1 = root().leaf("executingCmd1");
    OMLeafState& preparingCmd2 = root().leaf("preparingCmd2");
    OMLeafState& executingCmd2 = root().leaf("executingCmd2");
    OMLeafState& done = root().leaf("done");

    // The callback is set before prepare, since an executor may answer within that call.
    const auto prepareFirst = [this] {
        m_first->setCallback(this);
        m_first->prepare();
    };
    // The composite's own prepare() and a child's cmdPrepared() post the same event, so the state
    // alone tells a request from a report: in idle it is the runner's request, in preparingCmd1
    // the first child's answer.
    idle.on<evStepperCmdPrepared>(preparingCmd1, prepareFirst);
    preparingCmd1.on<evStepperCmdPrepared>(cmd1Prepared, [this] { executorPrepared(); });
    // A second prepared event here is the runner preparing again after a merge. The first child
    // still has its callback from idle, so it only needs a new prepare.
    cmd1Prepared.on<evStepperCmdTriggered>(executingCmd1, [this] { m_first->execute(); })
        .on<evStepperCmdPrepared>(preparingCmd1, [this] { m_first->prepare(); });
    // The first child loses its callback before the second starts, so a late report from it cannot
    // be taken for one from the second.
    executingCmd1.on<evStepperCmdDone>(preparingCmd2, [this] {
        m_first->setCallback(nullptr);
        m_second->setCallback(this);
        m_second->prepare();
    });
    preparingCmd2.on<evStepperCmdPrepared>(executingCmd2, [this] { m_second->execute(); });
    executingCmd2.on<evStepperCmdDone>(done, [this] { executorDone(); });
    // The done state is left out: a failure that arrives after the end is not reported again.
    for (OMLeafState* state :
         {&idle, &preparingCmd1, &cmd1Prepared, &executingCmd1, &preparingCmd2, &executingCmd2})
    {
        // Both children are detached before the report, whichever of them failed, so neither can
        // post into a finished composite.
        state->on<evStepperCmdFailed>(done, [this] {
            m_first->setCallback(nullptr);
            m_second->setCallback(nullptr);
            executorFailed();
        });
    }

    TCSI_ASSERT(startBehavior());
}

CStepperCmdComposite::~CStepperCmdComposite()
{
    // The children detach from their executors first; then no report reaches this composite
    // and its own events can leave the queue while they live.
    delete m_first;
    delete m_second;
    cancelEvents();
}

// The events are members sent by address, not allocated for each report. One that cannot be queued
// is only traced, and the chart stays in its state.
void CStepperCmdComposite::post(OMEvent& event)
{
    if (!send(&event))
        trace(TCSI::eError,
              "stepper command composite: event " + std::to_string(event.getId()) + " not queued");
}

bool CStepperCmdComposite::mergeWith(IStepperCmd* other)
{
    if (auto* composite = dynamic_cast<CStepperCmdComposite*>(other))
    {
        if (m_first->mergeWith(composite->m_first) && m_second->mergeWith(composite->m_second))
            return true;
    }
    // A plain command goes to the first child that accepts it.
    return m_first->mergeWith(other) || m_second->mergeWith(other);
}

} // namespace UHD
