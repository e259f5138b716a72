/*
 * Takes one position from the session's context, which the push command fills, and sends a move
 * only when the last report does not already show the feed there.
 */
#include "actuators/FFYI/CCmdFFYPopPosition.h"

#include "actuators/FFYI/CCmdFFYPushPosition.h"
#include "actuators/FFYI/CMsgFFYWorkFeedStateChanged.h"
#include "serialisation/SERI/Declare.h"

namespace FFYI
{

void CCmdFFYPopPosition::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Behavior", m_behavior);
}

void CCmdFFYPopPosition::doExecute()
{
    auto* saved = CCmdFFYPushPosition::CFFYPositionContext::find(*getSession());
    if (saved == nullptr)
    {
        // The push command's name as the machine always wrote it.
        trace("No Position-Context available. Missing CCmdFFYPushPositionMm", TCSI::eError);
        notifyFailed();
        return;
    }
    int32_t position = 0;
    // The position leaves the context here, even when no move is sent for it below.
    if (!saved->pop(position))
    {
        trace("FFYPopPosition: No Position on Stack", TCSI::eError);
        notifyFailed();
        return;
    }
    MSGI::CMsgPtr<CMsgFFYWorkFeedStateChanged> last;
    CMsgFFYWorkFeedStateChanged::getLastMessage(last);
    // A missing report or a null position counts as not being there, so the move is sent. The null
    // checks must stand before getValue.
    const bool there = !last.isNull() && !last->getWorkFeedSteps().isNull() &&
                       last->getWorkFeedSteps().getValue() == position;
    if (!there)
        static_cast<void>(m_sender.send(position, m_behavior));
    notifySuccessful();
}

} // namespace FFYI
