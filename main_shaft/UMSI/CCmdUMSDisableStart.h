// Script command: locks (Disable true) or releases (false) the start of the main drive for its
// session. All such commands of a session send through the session's one lock sender, so a
// release undoes the lock an earlier command of the same session took. A release ends at once;
// a lock waits for the drive's answer and fails when a move is still under way. Runs on the
// session's thread.
#pragma once

#include "main_shaft/UMSI/CMsgUMSDisableStart.h"
#include "main_shaft/UMSI/CMsgUMSDisableStartResult.h"
#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdContext.h"
#include "scripts/CMDI/ICmdFactory.h"
#include "scripts/CMDI/TCmdMsgListener.h"

#include <cstdint>

namespace CMDI
{
class CCmdSession;
}

namespace UMSI
{

class CCmdUMSDisableStart : public CMDI::ICmd
{
    CMDI_COMMAND(CCmdUMSDisableStart)

public:
    // The session's locking party; its lock is released when the session ends.
    class CUMSDisableStartContext : public CMDI::ICmdContext,
                                    public CMsgUMSDisableStart::CMsgUMSDisableStartSender
    {
    public:
        static CUMSDisableStartContext& get(CMDI::CCmdSession& session);
        uint32_t disableStart(bool set) { return send(set); }
    };

    void serializeAttributes(SERI::ISerContext& context) override;
    void onMessage(const CMsgUMSDisableStartResult& message);

protected:
    void doExecute() override;
    void doStop() override { m_answer.stop(); }

private:
    bool m_disable = false;
    uint32_t m_serial = 0;
    CMDI::TCmdMsgListener<CMsgUMSDisableStartResult, CCmdUMSDisableStart> m_answer;
};

} // namespace UMSI
