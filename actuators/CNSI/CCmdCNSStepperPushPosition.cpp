/*
 * Copies the position out of the last state report into the session's context.
 */
#include "actuators/CNSI/CCmdCNSStepperPushPosition.h"

#include "actuators/CNSI/CMsgCNSStateChanged.h"
#include "scripts/CMDI/TCmdMoveAndWait.h"

namespace CNSI
{

void CCmdCNSStepperPushPosition::doExecute()
{
    int32_t position = 0;
    if (!CMDI::TCmdMoveAndWait<CMsgCNSStateChanged>::lastPosition(position))
    {
        trace("CNS not yet initialized. Missing CMsgCNSStateChanged", TCSI::eError);
        notifyFailed();
        return;
    }
    // findOrAdd comes after the check, so a failed push leaves no empty context behind.
    CCNSPositionContext::findOrAdd(*getSession()).push(position);
    notifySuccessful();
}

} // namespace CNSI
