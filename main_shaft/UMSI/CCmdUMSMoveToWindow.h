// Script command: moves the main shaft to a window and waits until the move has reached it
// (result State 0); a failed move (State -1) fails it; other results, and results of other
// moves, leave it waiting. TimeoutMs 0 becomes 10; positive limits the wait, negative waits
// without limit. Runs on the session's thread.
#pragma once

#include "main_shaft/UMSI/CMsgUMSMoveToWindow.h"
#include "main_shaft/UMSI/CMsgUMSResult.h"
#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"
#include "scripts/CMDI/TCmdMsgListener.h"

#include <cstdint>
#include <string>

namespace UMSI
{

class CCmdUMSMoveToWindow : public CMDI::ICmd, public CMsgUMSMoveToWindow::CMsgUMSMoveToWindowSender
{
    CMDI_COMMAND(CCmdUMSMoveToWindow)

public:
    void serializeAttributes(SERI::ISerContext& context) override;
    void onMessage(const CMsgUMSResult& message);

protected:
    void doExecute() override;
    void doStop() override { m_results.stop(); }
    void onTimeout() override;

private:
    std::string m_windowName;
    bool m_softStop = false;
    int32_t m_direction = 0;
    uint32_t m_rotations = 0;
    uint32_t m_speed = 0;
    int32_t m_timeoutMs = 0;
    uint32_t m_serial = 0;
    CMDI::TCmdMsgListener<CMsgUMSResult, CCmdUMSMoveToWindow> m_results;
};

} // namespace UMSI
