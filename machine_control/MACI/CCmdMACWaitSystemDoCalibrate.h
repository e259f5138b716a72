// Script command: waits for the machine controller's calibrate ("PostCalibrate" false) or
// post-calibrate (true) phase. When that phase's CMsgMACSystemDoCalibrate arrives, its step
// token goes into the session's CCalibrateContext and the command succeeds; the phase stays
// open until the session ends and lets its context go. A session that fails fails the held
// token, which ends the boot. No time-out. Session thread.
#pragma once

#include "machine_control/MACI/CMsgMACSystemDoCalibrate.h"
#include "runtime/SYMI/CStepTokenPtr.h"
#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdContext.h"
#include "scripts/CMDI/ICmdFactory.h"
#include "scripts/CMDI/TCmdMsgListener.h"

namespace MACI
{

class CCmdMACWaitSystemDoCalibrate : public CMDI::ICmd
{
    CMDI_COMMAND(CCmdMACWaitSystemDoCalibrate)

public:
    // At most one per session: the token of the phase the session keeps open.
    class CCalibrateContext : public CMDI::ICmdContext
    {
    public:
        void setToken(const SYMI::CStepTokenPtr& token) { m_token = token; }
        const SYMI::CStepTokenPtr& getToken() const { return m_token; }
        void sessionFailed() override;

    private:
        SYMI::CStepTokenPtr m_token;
    };

    void serializeAttributes(SERI::ISerContext& context) override;
    void onMessage(const CMsgMACSystemDoCalibrate& message);

protected:
    void doExecute() override { m_calibrate.listen(*this); }
    void doStop() override { m_calibrate.stop(); }

private:
    bool m_postCalibrate = false;
    CMDI::TCmdMsgListener<CMsgMACSystemDoCalibrate, CCmdMACWaitSystemDoCalibrate> m_calibrate;
};

} // namespace MACI
