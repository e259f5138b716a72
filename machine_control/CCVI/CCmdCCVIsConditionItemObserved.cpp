/*
 * Answers at once, without waiting for a message, by looking up the item's name and reading the
 * observer count kept by CMsgCCVConditionItemStateChanged.
 */
#include "machine_control/CCVI/CCmdCCVIsConditionItemObserved.h"

#include "machine_control/CCVI/CMsgCCVConditionItemStateChanged.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/ETraceLevel.h"

namespace CCVI
{

void CCmdCCVIsConditionItemObserved::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "ConditionItemName", m_conditionItemName);
}

void CCmdCCVIsConditionItemObserved::doExecute()
{
    const ECCVConditionItem item = conditionItemFromName(m_conditionItemName);
    // The text "UNDEFINED" ends here as well, since the lookup gives the same value for it as for
    // an unknown name.
    if (item == UNDEFINED)
    {
        trace("Invalid ConditionItemName!", TCSI::eError);
        notifyFailed();
        return;
    }
    if (CMsgCCVConditionItemStateChanged::isConditionItemObserved(item))
    {
        notifySuccessful();
    }
    else
    {
        notifyFailed();
    }
}

} // namespace CCVI
