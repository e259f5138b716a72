/*
 * Converts the millimetres to steps only to know which target to wait for; the message itself
 * carries the millimetres.
 */
#include "actuators/NPXI/CCmdNPXMoveToPositionMm.h"

#include "serialisation/SERI/Declare.h"

namespace NPXI
{

void CCmdNPXMoveToPositionMm::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Mm", m_mm);
    SERI::declare(context, "Behavior", m_behavior);
}

void CCmdNPXMoveToPositionMm::doExecute()
{
    const PARI::CNullableValue<int32_t> target = CMsgNPXStateChanged::convertMmToSteps(m_mm);
    // Null comes without a state report, but also from one that maps nothing or a result beyond 32
    // bits.
    if (target.isNull())
    {
        trace("NPX not yet initialized. Missing CMsgNPXStateChanged", TCSI::eError);
        notifyFailed();
        return;
    }
    moveTo(target.getValue());
}

void CCmdNPXMoveToPositionMm::sendMove()
{
    static_cast<void>(m_sender.send(m_mm, m_behavior));
}

} // namespace NPXI
