// The move channel of one script session: CCmdUMSStartMoveToWindow sends its moves through it,
// and it keeps the last result of the session's last move for CCmdUMSCheckResult. Only results
// that carry the serial number of that last move count. Each counted result goes to the callback
// set last; a command clears itself as callback when it ends or goes away. Owned by the session;
// runs on the session's thread.
#pragma once

#include "main_shaft/UMSI/CMsgUMSMoveToWindow.h"
#include "main_shaft/UMSI/CMsgUMSResult.h"
#include "main_shaft/UMSI/IUMSCmdContextCB.h"
#include "scripts/CMDI/ICmdContext.h"

#include <cstdint>
#include <string>

namespace CMDI
{
class CCmdSession;
}

namespace UMSI
{

class CUMSCmdContext : public CMDI::ICmdContext,
                       public CMsgUMSMoveToWindow::CMsgUMSMoveToWindowSender,
                       public CMsgUMSResult::CMsgUMSResultReceiver
{
public:
    static CUMSCmdContext& get(CMDI::CCmdSession& session);

    void moveToWindow(const std::string& windowName, bool softStop, int32_t direction,
                      uint32_t rotations, uint32_t speed);
    void setCallback(IUMSCmdContextCB* callback) { m_callback = callback; }
    void clearCallback(IUMSCmdContextCB* callback);
    IUMSCmdContextCB* getCallback() const { return m_callback; }

    // Whether a result of the last move arrived; State and Reason mean nothing before.
    bool hasResult() const { return m_hasResult; }
    int32_t getState() const { return m_state; }
    uint32_t getLeft() const { return m_left; }
    int32_t getReason() const { return m_reason; }

    using CMsgUMSResult::CMsgUMSResultReceiver::receive;
    void receive(const CMsgUMSResult& message) override;

private:
    uint32_t m_requestSerial = 0;
    uint32_t m_left = 0;
    int32_t m_reason = 0;
    int32_t m_state = 0;
    bool m_hasResult = false;
    IUMSCmdContextCB* m_callback = nullptr;
};

} // namespace UMSI
