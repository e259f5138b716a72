// Script command: waits for an edge of the named window: entering (InWindow true) or leaving
// it, in Direction (1 forward, -1 backward, 0 either). It subscribes the window while it waits,
// so a window that reported before answers at once with its last state. TimeoutMs 0 lets the
// first edge decide; positive limits the wait, negative waits without limit. Runs on the
// session's thread.
#pragma once

#include "main_shaft/UMSI/CMsgUMSPositionWindowReached.h"
#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"

#include <cstdint>
#include <memory>
#include <string>

namespace UMSI
{

class CCmdUMSPositionWindowReached : public CMDI::ICmd
{
    CMDI_COMMAND(CCmdUMSPositionWindowReached)

public:
    void serializeAttributes(SERI::ISerContext& context) override;
    void onWindow(const CMsgUMSPositionWindowReached& message);

    class CPositionWindowReachedReceiver
        : public CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver
    {
    public:
        explicit CPositionWindowReachedReceiver(CCmdUMSPositionWindowReached& command)
            : m_command(command)
        {
        }
        using CMsgUMSPositionWindowReachedReceiver::receive;
        void receive(const CMsgUMSPositionWindowReached& message) override
        {
            m_command.onWindow(message);
        }

    private:
        CCmdUMSPositionWindowReached& m_command;
    };

protected:
    void doExecute() override;
    void doStop() override { leave(); }
    void onTimeout() override;

private:
    void leave();
    void finish(bool successful);

    std::string m_windowName;
    bool m_inWindow = true;
    int32_t m_direction = 0;
    int32_t m_timeoutMs = 0;
    std::string m_subscribedWindow;
    std::unique_ptr<CPositionWindowReachedReceiver> m_receiver;
};

} // namespace UMSI
