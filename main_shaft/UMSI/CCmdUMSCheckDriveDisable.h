// Script command: waits until the start lock of the main drive is Set (true: locked, false:
// free). The cached last lock message decides at once when it matches; otherwise TimeoutMs 0
// fails at once, a positive TimeoutMs limits the wait and a negative one waits without limit.
// Runs on the session's thread.
#pragma once

#include "main_shaft/UMSI/CMsgUMSDisableStart.h"
#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"
#include "scripts/CMDI/TCmdMsgListener.h"

#include <cstdint>

namespace UMSI
{

class CCmdUMSCheckDriveDisable : public CMDI::ICmd
{
    CMDI_COMMAND(CCmdUMSCheckDriveDisable)

public:
    void serializeAttributes(SERI::ISerContext& context) override;
    void onMessage(const CMsgUMSDisableStart& message);

protected:
    void doExecute() override;
    void doStop() override { m_listener.stop(); }
    void onTimeout() override;

private:
    int32_t m_timeoutMs = 0;
    bool m_set = false;
    CMDI::TCmdMsgListener<CMsgUMSDisableStart, CCmdUMSCheckDriveDisable> m_listener;
};

} // namespace UMSI
