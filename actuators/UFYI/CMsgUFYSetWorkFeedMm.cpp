#include "actuators/UFYI/CMsgUFYSetWorkFeedMm.h"

#include "runtime/MSGI/LastStates.h"

namespace UFYI
{

namespace
{
// Guarded by the channel's mutex.
float s_lastFeedMm = 0.0f;
} // namespace

float CMsgUFYSetWorkFeedMm::getLastFeedMm()
{
    CMutexGuard guard(getStaticChannel().getMutex());
    return s_lastFeedMm;
}

void CMsgUFYSetWorkFeedMm::resetLastFeedMm()
{
    CMutexGuard guard(getStaticChannel().getMutex());
    s_lastFeedMm = 0.0f;
}

bool CMsgUFYSetWorkFeedMm::deliverToReceivers(MSGI::IMsgReceiverList& receivers,
                                              MSGI::IMsgReceiver* target)
{
    // The channel holds its mutex while it delivers.
    s_lastFeedMm = m_feedMm;
    return TMessage::deliverToReceivers(receivers, target);
}

// A machine's end forgets it, as every store of what messages told last.
const bool g_lastFeedMmForgotten = MSGI::registerLastState(&CMsgUFYSetWorkFeedMm::resetLastFeedMm);

} // namespace UFYI
