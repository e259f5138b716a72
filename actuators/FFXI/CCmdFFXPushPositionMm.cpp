/*
 * Saves millimetres rather than steps: it reads the step position of the last state, converts it
 * with the state class's static conversion and queues the result for the pop command, whose inner
 * move converts it back to steps.
 */
#include "actuators/FFXI/CCmdFFXPushPositionMm.h"

#include "actuators/FFXI/CMsgFFXWorkFeedStateChanged.h"
#include "scripts/CMDI/TCmdMoveAndWait.h"

namespace FFXI
{

void CCmdFFXPushPositionMm::doExecute()
{
    int32_t steps = 0;
    if (!CMDI::TCmdMoveAndWait<CMsgFFXWorkFeedStateChanged,
                               &CMsgFFXWorkFeedStateChanged::getWorkFeedSteps>::lastPosition(steps))
    {
        notifyFailed();
        return;
    }
    const PARI::CNullableValue<float> mm = CMsgFFXWorkFeedStateChanged::convertStepsToMm(steps);
    // A state that maps nothing gives no position to save.
    if (mm.isNull())
    {
        notifyFailed();
        return;
    }
    CFFXPositionContext::findOrAdd(*getSession()).push(mm.getValue());
    notifySuccessful();
}

} // namespace FFXI
