// The pointing message: one press (action 1), release (action 0) or move (action 2) of the
// pointing device, sent by the window host with button 1 and the position in screen pixels,
// received by the window host itself and by anyone else who wants to see touches.
//
// Delivery runs on the sending thread (the window thread) and keeps the class-wide pointer
// state: the last position, the pointer-down flag and one held message per action. A message
// whose predecessor of the same action is still waiting for a receiver, with no message of
// another action sent in between, is folded into it (the waiting one takes the new position and
// adds the new movement) instead of being delivered again, so a slow receiver sees at most one
// pending move of a drag, and never a move out of order with the press and release around it.
// The deltas (position minus the previous pointing message's) and the pointer-down flag are
// fixed at delivery; the message keeps the flag as it was then, for receivers that run later.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>

namespace PDCI
{

class CMsgPDCPointingStateChanged : public MSGI::TMessage<CMsgPDCPointingStateChanged>
{
    MSGI_MESSAGE(CMsgPDCPointingStateChanged, 12)

public:
    enum EAction : int32_t
    {
        eReleased = 0,
        ePressed = 1,
        eMoved = 2
    };

    CMsgPDCPointingStateChanged() = default;
    CMsgPDCPointingStateChanged(int32_t action, int32_t button, int32_t x, int32_t y)
        : m_action(action), m_button(button), m_x(x), m_y(y)
    {
    }

    int32_t getAction() const { return m_action; }
    int32_t getButton() const { return m_button; }
    // A folded message changes while it waits: read with atomic loads.
    int32_t getDeltaX() const { return __atomic_load_n(&m_deltaX, __ATOMIC_ACQUIRE); }
    int32_t getDeltaY() const { return __atomic_load_n(&m_deltaY, __ATOMIC_ACQUIRE); }
    int32_t getPositionX() const { return __atomic_load_n(&m_x, __ATOMIC_ACQUIRE); }
    int32_t getPositionY() const { return __atomic_load_n(&m_y, __ATOMIC_ACQUIRE); }
    // The pointer-down flag as this message's delivery left it.
    bool wasPointerDown() const { return __atomic_load_n(&m_pointerDown, __ATOMIC_ACQUIRE); }

    // The class-wide pointer state, as the last delivery left it (sending thread).
    static int32_t getLastPositionX();
    static int32_t getLastPositionY();
    static bool isPointerDown();
    // Tests: forgets the pointer state and the held messages.
    static void resetPointerState();

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "Action", m_action);
        SERI::declare(context, "Button", m_button);
        SERI::declare(context, "PositionX", m_x);
        SERI::declare(context, "PositionY", m_y);
    }
    bool deliverToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target) override;

private:
    int32_t m_action = 0;
    int32_t m_button = 0;
    int32_t m_deltaX = 0;
    int32_t m_deltaY = 0;
    int32_t m_x = 0;
    int32_t m_y = 0;
    bool m_pointerDown = false;
};

} // namespace PDCI
