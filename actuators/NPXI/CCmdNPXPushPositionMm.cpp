/*
 * Saves the last reported position in millimetres, the unit CCmdNPXPopPositionMm needs for its
 * inner move.
 */
#include "actuators/NPXI/CCmdNPXPushPositionMm.h"

#include "actuators/NPXI/CMsgNPXStateChanged.h"
#include "scripts/CMDI/TCmdMoveAndWait.h"

namespace NPXI
{

void CCmdNPXPushPositionMm::doExecute()
{
    int32_t steps = 0;
    if (!CMDI::TCmdMoveAndWait<CMsgNPXStateChanged>::lastPosition(steps))
    {
        notifyFailed();
        return;
    }
    const PARI::CNullableValue<float> mm = CMsgNPXStateChanged::convertStepsToMm(steps);
    // A report that maps nothing gives no position to save.
    if (mm.isNull())
    {
        notifyFailed();
        return;
    }
    // Only a converted position gets this far, so a failed push neither adds an entry nor makes
    // the context.
    CNPXPositionContext::findOrAdd(*getSession()).push(mm.getValue());
    notifySuccessful();
}

} // namespace NPXI
