/*
 * Pops a saved millimetre value and runs an inner work feed move with itself as the callback, so
 * this command stays open until the move reports through innerEnded.
 */
#include "actuators/FFXI/CCmdFFXPopPositionMm.h"

#include "actuators/FFXI/CCmdFFXPushPositionMm.h"
#include "scripts/CMDI/CCmdSession.h"

namespace FFXI
{

// The inner move goes with the command; its session may be gone already, so it is not stopped.
CCmdFFXPopPositionMm::~CCmdFFXPopPositionMm() = default;

OMThread* CCmdFFXPopPositionMm::getThread()
{
    return getSession()->getThread();
}

void CCmdFFXPopPositionMm::doExecute()
{
    // find, unlike the push's findOrAdd, creates nothing: null means that no push has saved a
    // position in this session, while a failing pop below means that the saved ones are used up.
    auto* saved = CCmdFFXPushPositionMm::CFFXPositionContext::find(*getSession());
    if (saved == nullptr)
    {
        trace("No Position-Context available. Missing CCmdFFXPushPositionMm", TCSI::eError);
        ICmd::notifyFailed();
        return;
    }
    float mm = 0.0f;
    if (!saved->pop(mm))
    {
        trace("No Position on Stack", TCSI::eError);
        ICmd::notifyFailed();
        return;
    }
    // A move left from an earlier execution is stopped before its pointer is replaced.
    dropInner();
    m_move = std::make_unique<CCmdFFXSetWorkFeedMm>(mm);
    m_move->prepare();
    m_move->initialize(getSession());
    m_move->execute(this);
}

void CCmdFFXPopPositionMm::innerEnded(bool successful)
{
    dropInner();
    if (successful)
        ICmd::notifySuccessful();
    else
        ICmd::notifyFailed();
}

void CCmdFFXPopPositionMm::doStop()
{
    dropInner();
}

// Has no effect without a move, so a stop may come before the move is made or after it has ended.
void CCmdFFXPopPositionMm::dropInner()
{
    if (m_move == nullptr)
        return;
    m_move->stop();
    m_move.reset();
}

} // namespace FFXI
