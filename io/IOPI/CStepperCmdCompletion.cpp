/*
 * Passes the end of a motion to the owner: the callback stores the remaining steps and posts the
 * member event, whose handler in the working state reads them back on the session's thread.
 */
#include "io/IOPI/CStepperCmdCompletion.h"

#include "serialisation/TCSI/assertionFailed.h"

namespace IOPI
{

CStepperCmdCompletion::CStepperCmdCompletion(OMThread* thread, std::function<void(int32_t)> owner)
    : m_owner(std::move(owner))
{
    TCSI_ASSERT_TEXT(thread != nullptr, "stepper command statechart without a thread");
    TCSI_ASSERT_TEXT(m_owner != nullptr, "stepper command statechart without an owner");
    // The event is a member and is posted again for later motions, so the framework must not
    // delete it.
    m_event.setDeleteAfterConsume(false);
    setShouldDelete(false);
    setThread(thread);
    OMLeafState& working = root().leaf("working");
    working.on<evIOPIOnStepperMotorInterrupt>([this] { m_owner(m_remainingSteps.load()); });
    TCSI_ASSERT_TEXT(startBehavior(), "stepper command statechart did not start");
}

CStepperCmdCompletion::~CStepperCmdCompletion()
{
    // The embedded event may still be queued: drop it while it exists.
    cancelEvents();
}

void CStepperCmdCompletion::post()
{
    TCSI_ASSERT_TEXT(send(&m_event), "stepper completion refused by the session's thread");
}

void CStepperCmdCompletion::onInterrupt()
{
    post();
}

void CStepperCmdCompletion::onMotionDone(bool, int32_t remainingSteps)
{
    // Stored before the post, or the handler could still read the previous motion's count.
    m_remainingSteps.store(remainingSteps);
    post();
}

} // namespace IOPI
