// Switches one LED of the machine's key panel on (Activate true) or off; the simulator panel
// shows it. Every message comes from the heap (the class has no pool).
//
// The class keeps, under its channel's mutex, the LED state table: the last state delivered for
// every LED id, which scripts check with getLEDState. LED ids in use: 2 (the function-chain
// key's LED), 3 and 4 (the upper shaft control's pair).
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>

namespace KICI
{

class CMsgKICActivateLED : public MSGI::TMessage<CMsgKICActivateLED>
{
    MSGI_MESSAGE(CMsgKICActivateLED, 0)

public:
    // A state whose last value is kept: never dropped for a full queue.
    bool keepsState() const override { return true; }
    int64_t getStateKey() const override { return m_ledId; }
    CMsgKICActivateLED() = default;
    CMsgKICActivateLED(int32_t ledId, bool activate) : m_ledId(ledId), m_activate(activate) {}

    int32_t getLEDID() const { return m_ledId; }
    bool getActivate() const { return m_activate; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "LEDID", m_ledId);
        SERI::declare(context, "Activate", m_activate);
    }

    // Records the LED's state, then delivers to every receiver.
    bool deliverToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target) override;

    // When the LED has a recorded state: writes it to activated and returns true; otherwise
    // leaves activated as it is and returns false. Any thread.
    static bool getLEDState(int32_t ledId, bool& activated);
    // For tests: no LED has a recorded state again.
    static void forgetLEDStates();

private:
    int32_t m_ledId = 0;
    bool m_activate = false;
};

} // namespace KICI
