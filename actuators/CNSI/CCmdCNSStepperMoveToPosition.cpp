/*
 * Moves the CNS stepper to a configured position, provided the last CMsgCNSStateChanged exists and
 * carries a position; otherwise the command logs an error and reports failure.
 */
#include "actuators/CNSI/CCmdCNSStepperMoveToPosition.h"

#include "serialisation/SERI/Declare.h"

namespace CNSI
{

void CCmdCNSStepperMoveToPosition::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "PositionSteps", m_positionSteps);
}

void CCmdCNSStepperMoveToPosition::doExecute()
{
    MSGI::CMsgPtr<CMsgCNSStateChanged> last;
    CMsgCNSStateChanged::getLastMessage(last);
    if (last.isNull())
    {
        trace("CNS not yet initialized. Missing CMsgCNSStateChanged", TCSI::eError);
        notifyFailed();
        // Without this return the empty last would be dereferenced below.
        return;
    }
    // A state message may arrive without a position, so having one is not enough.
    if (last->getPositionSteps().isNull())
    {
        trace("CNS not yet initialized or calibrated. Missing CMsgCNSStateChanged", TCSI::eError);
        notifyFailed();
        return;
    }
    moveTo(m_positionSteps);
}

void CCmdCNSStepperMoveToPosition::sendMove()
{
    static_cast<void>(m_sender.send(getTarget()));
}

} // namespace CNSI
