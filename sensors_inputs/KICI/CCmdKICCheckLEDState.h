// Script command: succeeds when the LED LEDID is switched on (Activated true) or off; LEDID -1
// waits for the next LED message of any LED.
//
// For one LED the recorded state decides at once: no recorded state fails, the wanted state
// succeeds. Otherwise TimeoutMs 0 fails at once; else the command's receiver (made at the first
// need, on the session's thread) takes the LED messages until a matching one arrives (success)
// or the positive TimeoutMs runs out (failure); a negative TimeoutMs waits without limit. Runs
// on the session's thread.
#pragma once

#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"
#include "sensors_inputs/KICI/CMsgKICActivateLED.h"

#include <cstdint>
#include <memory>

namespace KICI
{

class CCmdKICCheckLEDState : public CMDI::ICmd
{
    CMDI_COMMAND(CCmdKICCheckLEDState)

public:
    static constexpr int32_t ANY_LED = -1;

    // Hands every LED message to its command while the command listens.
    class CLEDStateReceiver : public CMsgKICActivateLED::CMsgKICActivateLEDReceiver
    {
    public:
        explicit CLEDStateReceiver(CCmdKICCheckLEDState* command) : m_command(command) {}

        using CMsgKICActivateLED::CMsgKICActivateLEDReceiver::receive;
        // A receiver without its command is a broken invariant.
        void receive(const CMsgKICActivateLED& message) override;

    private:
        CCmdKICCheckLEDState* m_command;
    };

    CCmdKICCheckLEDState() = default;
    ~CCmdKICCheckLEDState() override;

    void serializeAttributes(SERI::ISerContext& context) override;
    // The receiver's hand-over, on the session's thread.
    void onActivateLED(const CMsgKICActivateLED& message);

protected:
    void doExecute() override;
    void doStop() override { stopListening(); }
    void onTimeout() override;

private:
    // The recorded state of the LED equals Activated (never for ANY_LED).
    bool isReached() const;
    void stopListening();

    int32_t m_timeoutMs = 0;
    int32_t m_ledId = 0;
    bool m_activated = false;
    std::unique_ptr<CLEDStateReceiver> m_receiver;
    bool m_listening = false;
};

} // namespace KICI
