// The foot control's side of one script session: from its creation it receives every set
// message of the foot control and keeps the serial number, State and Value of the last one, so
// that CCmdMSSGet and CCmdMSSWait compare against it and CCmdMSSResult answers it as the upper
// shaft control would. Each set message also goes to the callback set last; a command clears
// itself as callback when it ends or goes away, so a destroyed command is never called.
// Owned by the session; made on the session's thread, where it receives.
#pragma once

#include "scripts/CMDI/ICmdContext.h"
#include "sensors_inputs/MSSI/CMsgMSSResult.h"
#include "sensors_inputs/MSSI/CMsgMSSSet.h"
#include "sensors_inputs/MSSI/IMSSCmdContextCB.h"

#include <cstdint>

namespace CMDI
{
class CCmdSession;
}

namespace MSSI
{

class CMSSCmdContext : public CMsgMSSResult::CMsgMSSResultSender,
                       public CMsgMSSSet::CMsgMSSSetReceiver,
                       public CMDI::ICmdContext
{
public:
    // The session's context, made and added to it at the first need.
    static CMSSCmdContext& find(CMDI::CCmdSession& session);
    // The name the session-context commands look their context up by.
    static CMSSCmdContext& get(CMDI::CCmdSession& session) { return find(session); }

    int32_t getId() const { return m_lastId; }
    int32_t getState() const { return m_lastState; }
    int32_t getValue() const { return m_lastValue; }

    // Answers the last set message seen with the state.
    void sendResult(int32_t state);

    void setCallback(IMSSCmdContextCB* callback) { m_callback = callback; }
    // Clears the callback when it is this one.
    void clearCallback(IMSSCmdContextCB* callback);
    IMSSCmdContextCB* getCallback() const { return m_callback; }

    using CMsgMSSSet::CMsgMSSSetReceiver::receive;
    void receive(const CMsgMSSSet& message) override;

private:
    int32_t m_lastId = 0;
    int32_t m_lastState = 0;
    int32_t m_lastValue = 0;
    IMSSCmdContextCB* m_callback = nullptr;
};

} // namespace MSSI
