/*
 * Answers from the last delivered state report, not from the stepper itself, so a move still under
 * way does not count until it has been reported.
 */
#include "actuators/FFYI/CCmdFFYIsReverseFeed.h"

#include "actuators/FFYI/CMsgFFYWorkFeedStateChanged.h"

namespace FFYI
{

void CCmdFFYIsReverseFeed::doExecute()
{
    MSGI::CMsgPtr<CMsgFFYWorkFeedStateChanged> last;
    CMsgFFYWorkFeedStateChanged::getLastMessage(last);
    if (last.isNull())
    {
        trace("CCmdFFYIsReverseFeed: current position is unknown", TCSI::eError);
        notifyFailed();
        return;
    }
    const PARI::CNullableValue<int32_t> steps = last->getWorkFeedSteps();
    if (steps.isNull())
    {
        trace("CCmdFFYIsReverseFeed: no valid current position", TCSI::eError);
        notifyFailed();
        return;
    }
    // Zero counts as forward: -1 succeeds, while 0 and 1 fail.
    if (steps.getValue() < 0)
        notifySuccessful();
    else
        notifyFailed();
}

} // namespace FFYI
