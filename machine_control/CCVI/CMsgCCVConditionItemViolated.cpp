/*
 * Decides on delivery whether a violation reaches the receivers: the item must be a real one and
 * its report count must still allow it.
 */
#include "machine_control/CCVI/CMsgCCVConditionItemViolated.h"

#include "machine_control/CCVI/CCVITraceZone.h"
#include "machine_control/CCVI/CMsgCCVConditionItemStateChanged.h"

namespace CCVI
{

bool CMsgCCVConditionItemViolated::deliverToReceivers(MSGI::IMsgReceiverList& receivers,
                                                      MSGI::IMsgReceiver* target)
{
    const ECCVConditionItem item = getConditionItem();
    if (item <= UNDEFINED || item >= LAST_ENUM)
    {
        traceError("CMsgCCVConditionItemViolated: unknown condition item \"" +
                   getConditionItemName() + "\" dropped");
        return false;
    }
    // Asked after the item check because asking uses up one report of a limited count, even before
    // delivery takes place.
    if (!CMsgCCVConditionItemStateChanged::consumeViolationReport(item))
    {
        return false;
    }
    return TMessage::deliverToReceivers(receivers, target);
}

} // namespace CCVI
