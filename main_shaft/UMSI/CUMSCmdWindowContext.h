// The window subscriber of one script session: CCmdUMSContextWindowRegister subscribes and
// leaves windows through it, CCmdUMSContextWindowReached waits for its edges. It outlives the
// commands (the session owns it), so its subscriptions last until the session ends. Every event
// of a subscribed window goes to the callback set last; a command clears itself as callback when
// it ends or goes away, so no event reaches a finished command. Runs on the session's thread.
#pragma once

#include "main_shaft/UMSI/CMsgUMSPositionWindowReached.h"
#include "main_shaft/UMSI/IUMSCmdWindowContextCB.h"
#include "scripts/CMDI/ICmdContext.h"

#include <string>

namespace CMDI
{
class CCmdSession;
}

namespace UMSI
{

class CUMSCmdWindowContext
    : public CMDI::ICmdContext,
      public CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver
{
public:
    // The session's context, made and added when it has none.
    static CUMSCmdWindowContext& get(CMDI::CCmdSession& session);

    void setWindow(const std::string& windowName, bool subscribe);
    void setCallback(IUMSCmdWindowContextCB* callback) { m_callback = callback; }
    // Clears the callback when it is this one.
    void clearCallback(IUMSCmdWindowContextCB* callback);
    IUMSCmdWindowContextCB* getCallback() const { return m_callback; }

    using CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver::receive;
    void receive(const CMsgUMSPositionWindowReached& message) override;

private:
    IUMSCmdWindowContextCB* m_callback = nullptr;
};

} // namespace UMSI
