/*
 * Copies the step position of the last state report into the session's context. A report may exist
 * and still hold no position, as after the configuration, so both are checked.
 */
#include "actuators/FFYI/CCmdFFYPushPosition.h"

#include "actuators/FFYI/CMsgFFYWorkFeedStateChanged.h"

namespace FFYI
{

void CCmdFFYPushPosition::doExecute()
{
    MSGI::CMsgPtr<CMsgFFYWorkFeedStateChanged> last;
    CMsgFFYWorkFeedStateChanged::getLastMessage(last);
    if (last.isNull())
    {
        trace("CCmdFFYPushPosition: current position is unknown", TCSI::eError);
        notifyFailed();
        return;
    }
    const PARI::CNullableValue<int32_t> steps = last->getWorkFeedSteps();
    if (steps.isNull())
    {
        trace("CCmdFFYPushPosition: no valid current position", TCSI::eError);
        notifyFailed();
        return;
    }
    // The context is made only once a position is known, so a failed push adds none.
    CFFYPositionContext::findOrAdd(*getSession()).push(steps.getValue());
    notifySuccessful();
}

} // namespace FFYI
