/*
 * Saves the stepper's last reported position in the session, where a later pop finds it.
 */
#include "actuators/TTAI/CCmdTTAStepperPushPosition.h"

#include "actuators/TTAI/CMsgTTAStepperStateChanged.h"

namespace TTAI
{

void CCmdTTAStepperPushPosition::doExecute()
{
    MSGI::CMsgPtr<CMsgTTAStepperStateChanged> last;
    CMsgTTAStepperStateChanged::getLastMessage(last);
    if (last.isNull())
    {
        trace("TTA Stepper not yet initialized", TCSI::eError);
        notifyFailed();
        return;
    }
    // A report can exist without a position: the one sent after the configuration was read has
    // null here until a stepper command ends.
    const PARI::CNullableValue<int32_t> position = last->getPositionSteps();
    if (position.isNull())
    {
        trace("Current Position is not available", TCSI::eError);
        notifyFailed();
        return;
    }
    CTTAPositionContext::findOrAdd(*getSession()).push(position.getValue());
    notifySuccessful();
}

} // namespace TTAI
