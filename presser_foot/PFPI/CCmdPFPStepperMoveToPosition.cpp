#include "presser_foot/PFPI/CCmdPFPStepperMoveToPosition.h"

#include "serialisation/SERI/Declare.h"

namespace PFPI
{

void CCmdPFPStepperMoveToPosition::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "PositionSteps", m_positionSteps);
}

void CCmdPFPStepperMoveToPosition::sendMove()
{
    static_cast<void>(
        CMsgPFPStepperMoveToPosition::CMsgPFPStepperMoveToPositionSender::send(m_positionSteps));
}

} // namespace PFPI
