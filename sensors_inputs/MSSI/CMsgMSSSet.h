// The foot control's announcement of what the operator wants: State -1 abort, 0 stop, 1 start by
// pedal, 2 start by the start/stop button, 3 new speed demand, 6 kickback (Value 1 begins, 0
// ends it), 8 stop with a demand left. Value is the speed demand. The upper shaft control and
// the script commands' context receive it. Every delivery records State and Value as the class's
// last values under the channel's mutex; getLastState and getLastValue read them under it, from
// any thread.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>

namespace MSSI
{

class CMsgMSSSet : public MSGI::TMessage<CMsgMSSSet>
{
    MSGI_MESSAGE(CMsgMSSSet, 24)

public:
    // A state whose last value is kept: never dropped for a full queue.
    bool keepsState() const override { return true; }
    CMsgMSSSet() = default;
    CMsgMSSSet(int32_t state, uint32_t value) : m_state(state), m_value(value) {}

    int32_t getState() const { return m_state; }
    uint32_t getValue() const { return m_value; }

    // State and Value of the last delivered set message; 0 before any.
    static int32_t getLastState();
    static uint32_t getLastValue();

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "State", m_state);
        SERI::declare(context, "Value", m_value);
    }
    bool deliverToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target) override;

private:
    int32_t m_state = 0;
    uint32_t m_value = 0;
};

} // namespace MSSI
