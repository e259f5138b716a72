// Script command: succeeds when the key KeyCode is (KeyPressed true) or is not held.
//
// The key state table decides at once when it already says so. Otherwise TimeoutMs 0 fails at
// once; else the command's receiver (made at the first need, on the session's thread) is
// subscribed to the key until a key message of KeyCode with that state arrives (success) or
// the positive TimeoutMs runs out (failure); a negative TimeoutMs waits without limit. Runs on
// the session's thread.
#pragma once

#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"
#include "sensors_inputs/KICI/CMsgKICKeyStateChanged.h"

#include <cstdint>
#include <memory>

namespace KICI
{

class CCmdKICCheckKeyState : public CMDI::ICmd
{
    CMDI_COMMAND(CCmdKICCheckKeyState)

public:
    // Hands every key message to its command.
    class CKeyStateReceiver : public CMsgKICKeyStateChanged::CMsgKICKeyStateChangedReceiver
    {
    public:
        explicit CKeyStateReceiver(CCmdKICCheckKeyState* command) : m_command(command) {}

        using CMsgKICKeyStateChanged::CMsgKICKeyStateChangedReceiver::receive;
        // A receiver without its command is a broken invariant.
        void receive(const CMsgKICKeyStateChanged& message) override;

    private:
        CCmdKICCheckKeyState* m_command;
    };

    CCmdKICCheckKeyState() = default;
    ~CCmdKICCheckKeyState() override;

    void serializeAttributes(SERI::ISerContext& context) override;
    // The receiver's hand-over, on the session's thread.
    void onKeyStateChanged(const CMsgKICKeyStateChanged& message);

protected:
    void doExecute() override;
    void doStop() override { stopListening(); }
    void onTimeout() override;

private:
    void stopListening();

    int32_t m_timeoutMs = 0;
    int32_t m_keyCode = 0;
    bool m_keyPressed = false;
    std::unique_ptr<CKeyStateReceiver> m_receiver;
    bool m_listening = false;
};

} // namespace KICI
