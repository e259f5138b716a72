/*
 * Converts the millimetre target to steps once, when the command executes, and leaves the sending
 * and the waiting to the base class through moveTo.
 */
#include "actuators/FFXI/CCmdFFXSetWorkFeedMm.h"

#include "serialisation/SERI/Declare.h"

namespace FFXI
{

void CCmdFFXSetWorkFeedMm::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Mm", m_mm);
}

void CCmdFFXSetWorkFeedMm::doExecute()
{
    const PARI::CNullableValue<int32_t> target =
        CMsgFFXWorkFeedStateChanged::convertMmToSteps(m_mm);
    if (target.isNull())
    {
        trace("FFX not yet initialized. Missing CMsgFFXWorkFeedStateChanged", TCSI::eError);
        notifyFailed();
        return;
    }
    moveTo(target.getValue());
}

void CCmdFFXSetWorkFeedMm::sendMove()
{
    // getTarget gives the steps handed to moveTo, so Mm is not converted again here.
    static_cast<void>(m_sender.send(getTarget(), 0));
}

} // namespace FFXI
