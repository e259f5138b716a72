#include "presser_foot/PFPI/ACmdPFPStepperMoveMm.h"

namespace PFPI
{

void ACmdPFPStepperMoveMm::onMessage(const CMsgPFPStepperStateChanged& state)
{
    if (state.getPositionSteps().isNull() || !isExecuting())
        return;
    m_listener.stop();
    notifySuccessful();
}

void ACmdPFPStepperMoveMm::moveToMm(double mm)
{
    // Before the move goes out, so that no state message is missed.
    m_listener.listen(*this);
    static_cast<void>(
        CMsgPFPStepperMoveToPositionMm::CMsgPFPStepperMoveToPositionMmSender::send(mm));
}

} // namespace PFPI
