// A machine key went down (KeyPressed true) or up. The key input control sends one per panel
// key event; the message reaches only the receivers subscribed to its key code.
//
// The class keeps, under its channel's mutex, the system-wide key state table (the last state
// delivered for every key code; a key never reported counts as released) and the subscription
// table of the per-code delivery (TCodeRoutedMessage). A press is sent only while the pool keeps
// its reserve and is otherwise dropped and traced; a release is never dropped (it comes from
// the heap when the pool is low), so no subscriber is left believing a released key is held.
#pragma once

#include "runtime/MSGI/TCodeRoutedMessage.h"

#include <cstdint>

namespace KICI
{

class CMsgKICKeyStateChanged : public MSGI::TCodeRoutedMessage<CMsgKICKeyStateChanged>
{
    MSGI_MESSAGE_BASE(CMsgKICKeyStateChanged, 16)

public:
    // A state whose last value is kept: never dropped for a full queue.
    bool keepsState() const override { return true; }
    int64_t getStateKey() const override { return m_keyCode; }
    CMsgKICKeyStateChanged() = default;
    CMsgKICKeyStateChanged(int32_t keyCode, bool keyPressed)
        : m_keyCode(keyCode), m_keyPressed(keyPressed)
    {
    }

    int32_t getKeyCode() const { return m_keyCode; }
    bool getKeyPressed() const { return m_keyPressed; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "KeyCode", m_keyCode);
        SERI::declare(context, "KeyPressed", m_keyPressed);
    }

    // Records the key's state, then hands the message to the key code's subscribers.
    bool deliverToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target) override;

    // The last state delivered for the key; false for a key never reported. Any thread.
    static bool getKeyState(int32_t keyCode);
    // Subscribes (or unsubscribes) the receiver to the key code. With notifyIfPressed a
    // subscription to a key that is held sends that receiver alone one (key, true) at once, from
    // the calling thread (one the thread manager knows).
    static void subscribe(int32_t keyCode, bool subscribe, MSGI::IMsgReceiver* receiver,
                          bool notifyIfPressed);
    // For tests: every key counts as never reported again.
    static void forgetKeyStates();

    class CMsgKICKeyStateChangedSender : public MSGI::TMsgSender<CMsgKICKeyStateChanged>
    {
    public:
        // Sends the key's state to its subscribers (only to target, when given). False when a
        // press was dropped because the pool had no more than SPARE_BLOCKS free blocks.
        [[nodiscard]] bool send(int32_t keyCode, bool pressed,
                                MSGI::IMsgReceiver* target = nullptr);
    };

    class CMsgKICKeyStateChangedReceiver : public CCodeReceiver
    {
    public:
        void registerKey(int32_t keyCode, bool subscribe, bool notifyIfPressed)
        {
            CMsgKICKeyStateChanged::subscribe(keyCode, subscribe, this, notifyIfPressed);
        }
    };

private:
    int32_t m_keyCode = 0;
    bool m_keyPressed = false;
};

} // namespace KICI
