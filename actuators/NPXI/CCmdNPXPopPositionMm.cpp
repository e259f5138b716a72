/*
 * Returns to a saved position by running a move command inside this one. doExecute() takes the
 * position and starts the inner move with this command as its callback; innerEnded() then turns
 * the move's result into this command's own. A stop goes through to the inner move.
 */
#include "actuators/NPXI/CCmdNPXPopPositionMm.h"

#include "actuators/NPXI/CCmdNPXPushPositionMm.h"
#include "scripts/CMDI/CCmdSession.h"
#include "serialisation/SERI/Declare.h"

namespace NPXI
{

// The inner move goes with the command; its session may be gone already, so it is not stopped.
CCmdNPXPopPositionMm::~CCmdNPXPopPositionMm() = default;

void CCmdNPXPopPositionMm::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Behavior", m_behavior);
}

OMThread* CCmdNPXPopPositionMm::getThread()
{
    return getSession()->getThread();
}

void CCmdNPXPopPositionMm::doExecute()
{
    auto* saved = CCmdNPXPushPositionMm::CNPXPositionContext::find(*getSession());
    if (saved == nullptr)
    {
        trace("No Position-Context available. Missing CCmdNPXPushPositionMm", TCSI::eError);
        ICmd::notifyFailed();
        return;
    }
    float mm = 0.0f;
    // The position leaves the context here, before the move starts, so a move that fails or is
    // stopped does not put it back.
    if (!saved->pop(mm))
    {
        trace("No Position on Stack", TCSI::eError);
        ICmd::notifyFailed();
        return;
    }
    dropInner();
    m_move = std::make_unique<CCmdNPXMoveToPositionMm>(mm, m_behavior);
    m_move->prepare();
    m_move->initialize(getSession());
    m_move->execute(this);
}

void CCmdNPXPopPositionMm::innerEnded(bool successful)
{
    dropInner();
    if (successful)
        ICmd::notifySuccessful();
    else
        ICmd::notifyFailed();
}

void CCmdNPXPopPositionMm::doStop()
{
    dropInner();
}

void CCmdNPXPopPositionMm::dropInner()
{
    // There may be no inner move, as on the first execution or when a stop comes after the move
    // has ended.
    if (m_move == nullptr)
        return;
    m_move->stop();
    m_move.reset();
}

} // namespace NPXI
