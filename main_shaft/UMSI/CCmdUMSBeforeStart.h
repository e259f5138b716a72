// Script command: takes part in the drive's start handshake once. While it waits, its handshake
// receiver is active, so the drive cannot start before the command has answered; when the start
// message comes, CommandBeforeStart runs (when given) and the command acknowledges after it, or
// at once without one. TimeoutMs 0 fails at once; positive limits the wait, negative waits
// without limit. A time-out or a stop leaves the handshake, acknowledging a start it was asked
// about so the drive is not held forever. Runs on the session's thread.
#pragma once

#include "main_shaft/UMSI/CMsgUMSImmediatelyBeforeStart.h"
#include "scripts/CMDI/ACmdContainer.h"
#include "scripts/CMDI/ICmdFactory.h"

#include <cstdint>
#include <memory>

namespace UMSI
{

class CCmdUMSBeforeStart : public CMDI::ACmdContainer
{
    CMDI_COMMAND(CCmdUMSBeforeStart)

public:
    ~CCmdUMSBeforeStart() override;

    void serializeAttributes(SERI::ISerContext& context) override;
    void onMessage(const CMsgUMSImmediatelyBeforeStart& message);

    class CReceiver : public CMsgUMSImmediatelyBeforeStart::CMsgUMSImmediatelyBeforeStartReceiver
    {
    public:
        explicit CReceiver(CCmdUMSBeforeStart& command) : m_command(command) {}
        using CMsgUMSImmediatelyBeforeStartReceiver::receive;
        void receive(const CMsgUMSImmediatelyBeforeStart& message) override
        {
            m_command.onMessage(message);
        }

    private:
        CCmdUMSBeforeStart& m_command;
    };

protected:
    void doExecute() override;
    void doStop() override;
    void onTimeout() override;
    void getChildren(std::vector<ICmd*>& out) override;
    void childFailed() override;
    void childSucceeded() override;

private:
    // Acknowledges a pending start and leaves the handshake.
    void leave();

    int32_t m_timeoutMs = 0;
    std::unique_ptr<ICmd> m_commandBeforeStart;
    std::unique_ptr<CReceiver> m_receiver;
    bool m_active = false;
    bool m_pending = false;
};

} // namespace UMSI
