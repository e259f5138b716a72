/*
 * Declares the step attribute, then passes the target to sendAndWait of the base class; sendMove
 * is its hook and sends getTarget(), the target kept there, not the attribute itself.
 */
#include "actuators/TTAI/CCmdTTAStepperMoveToPosition.h"

#include "serialisation/SERI/Declare.h"

namespace TTAI
{

void CCmdTTAStepperMoveToPosition::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "PositionSteps", m_positionSteps);
}

void CCmdTTAStepperMoveToPosition::doExecute()
{
    MSGI::CMsgPtr<CMsgTTAStepperStateChanged> last;
    CMsgTTAStepperStateChanged::getLastMessage(last);
    if (last.isNull())
    {
        notifyFailed();
        return;
    }
    sendAndWait(m_positionSteps);
}

void CCmdTTAStepperMoveToPosition::sendMove()
{
    static_cast<void>(m_sender.send(getTarget()));
}

} // namespace TTAI
