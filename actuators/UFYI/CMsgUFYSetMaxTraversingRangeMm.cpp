/*
 * Keeps one pair of bounds for the whole class beside the values each message carries. Delivery
 * and reading overwrite the pair from the message, writing copies it into the message, and both
 * bounds change under one lock so that they stay together.
 */
#include "actuators/UFYI/CMsgUFYSetMaxTraversingRangeMm.h"

namespace UFYI
{

namespace
{
// Guarded by the channel's mutex.
float s_currentLowerBound = 0.0f;
float s_currentUpperBound = 0.0f;
} // namespace

void CMsgUFYSetMaxTraversingRangeMm::getCurrentMaxTraversingRangeMm(float& lowerBound,
                                                                    float& upperBound)
{
    CMutexGuard guard(getStaticChannel().getMutex());
    lowerBound = s_currentLowerBound;
    upperBound = s_currentUpperBound;
}

void CMsgUFYSetMaxTraversingRangeMm::resetCurrentMaxTraversingRangeMm()
{
    CMutexGuard guard(getStaticChannel().getMutex());
    s_currentLowerBound = 0.0f;
    s_currentUpperBound = 0.0f;
}

bool CMsgUFYSetMaxTraversingRangeMm::deliverToReceivers(MSGI::IMsgReceiverList& receivers,
                                                        MSGI::IMsgReceiver* target)
{
    // The channel holds its mutex while it delivers.
    s_currentLowerBound = m_lowerBound;
    s_currentUpperBound = m_upperBound;
    return TMessage::deliverToReceivers(receivers, target);
}

void CMsgUFYSetMaxTraversingRangeMm::read(SERI::IInputStreamer& streamer)
{
    TMessage::read(streamer);
    // The members hold the stored bounds only after the base class has read them; copying earlier
    // would publish this message's old values.
    CMutexGuard guard(getStaticChannel().getMutex());
    s_currentLowerBound = m_currentLowerBound;
    s_currentUpperBound = m_currentUpperBound;
}

void CMsgUFYSetMaxTraversingRangeMm::write(SERI::IOutputStreamer& streamer)
{
    {
        CMutexGuard guard(getStaticChannel().getMutex());
        m_currentLowerBound = s_currentLowerBound;
        m_currentUpperBound = s_currentUpperBound;
    }
    // Streams the members filled above, so the copy has to come first; the lock has already ended
    // with the block.
    TMessage::write(streamer);
}

} // namespace UFYI
