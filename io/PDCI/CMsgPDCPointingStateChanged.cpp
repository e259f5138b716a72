#include "io/PDCI/CMsgPDCPointingStateChanged.h"

namespace PDCI
{

namespace
{

// The class-wide pointer state. Written by delivery, which runs under the channel's mutex.
struct CPointerState
{
    int32_t lastX = 0;
    int32_t lastY = 0;
    bool down = false;
    // The action of the last message sent, folded or not; -1 before the first.
    int32_t lastAction = -1;
    // One held message per action (released, pressed, moved).
    MSGI::CMsgPtr<CMsgPDCPointingStateChanged> held[3];
};

CPointerState& state()
{
    // Never destroyed: a held message outlives the statics that might free it.
    static CPointerState* s = new CPointerState();
    return *s;
}

void store(int32_t& field, int32_t value)
{
    __atomic_store_n(&field, value, __ATOMIC_RELEASE);
}

} // namespace

int32_t CMsgPDCPointingStateChanged::getLastPositionX()
{
    CMutexGuard guard(getStaticChannel().getMutex());
    return state().lastX;
}

int32_t CMsgPDCPointingStateChanged::getLastPositionY()
{
    CMutexGuard guard(getStaticChannel().getMutex());
    return state().lastY;
}

bool CMsgPDCPointingStateChanged::isPointerDown()
{
    CMutexGuard guard(getStaticChannel().getMutex());
    return state().down;
}

void CMsgPDCPointingStateChanged::resetPointerState()
{
    CMutexGuard guard(getStaticChannel().getMutex());
    CPointerState& s = state();
    for (auto& held : s.held)
        held.reset();
    s = CPointerState();
}

bool CMsgPDCPointingStateChanged::deliverToReceivers(MSGI::IMsgReceiverList& receivers,
                                                     MSGI::IMsgReceiver* target)
{
    CPointerState& s = state();
    if (m_action == ePressed)
        s.down = true;
    else if (m_action == eReleased)
        s.down = false;
    const int32_t dx = m_x - s.lastX;
    const int32_t dy = m_y - s.lastY;
    store(m_deltaX, dx);
    store(m_deltaY, dy);
    __atomic_store_n(&m_pointerDown, s.down, __ATOMIC_RELEASE);
    s.lastX = m_x;
    s.lastY = m_y;
    const int32_t previousAction = s.lastAction;
    s.lastAction = m_action;

    if (m_action < eReleased || m_action > eMoved)
        return TMessage::deliverToReceivers(receivers, target);

    MSGI::CMsgPtr<CMsgPDCPointingStateChanged>& held = s.held[m_action];
    if (!held.isNull() && held.get() != this)
    {
        // Only the slot's reference left: every receiver is done with it.
        if (held->getReferenceCount() == 1)
        {
            held.reset();
        }
        else if (previousAction == m_action)
        {
            CMsgPDCPointingStateChanged& waiting = *held;
            store(waiting.m_x, m_x);
            store(waiting.m_y, m_y);
            store(waiting.m_deltaX, waiting.getDeltaX() + dx);
            store(waiting.m_deltaY, waiting.getDeltaY() + dy);
            __atomic_store_n(&waiting.m_pointerDown, s.down, __ATOMIC_RELEASE);
            return true;
        }
        // Still waiting, but a press or release came after it: this one follows in order.
    }
    held = this;
    return TMessage::deliverToReceivers(receivers, target);
}

} // namespace PDCI
