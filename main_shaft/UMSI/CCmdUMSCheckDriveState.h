// Script command: waits until the main drive's state is State (1 moving, 0 standing). The
// cached last drive state decides at once when it matches; otherwise TimeoutMs 0
// fails at once, a positive TimeoutMs limits the wait and a negative one waits without limit.
// Runs on the session's thread.
#pragma once

#include "main_shaft/UMSI/CMsgUMSDriveState.h"
#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"
#include "scripts/CMDI/TCmdMsgListener.h"

#include <cstdint>

namespace UMSI
{

class CCmdUMSCheckDriveState : public CMDI::ICmd
{
    CMDI_COMMAND(CCmdUMSCheckDriveState)

public:
    void serializeAttributes(SERI::ISerContext& context) override;
    void onMessage(const CMsgUMSDriveState& message);

protected:
    void doExecute() override;
    void doStop() override { m_listener.stop(); }
    void onTimeout() override;

private:
    int32_t m_timeoutMs = 0;
    int32_t m_state = 0;
    CMDI::TCmdMsgListener<CMsgUMSDriveState, CCmdUMSCheckDriveState> m_listener;
};

} // namespace UMSI
