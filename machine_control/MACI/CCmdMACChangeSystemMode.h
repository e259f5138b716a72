// Script command: brings the machine into the mode "RunMode" / "SubMode" (single names of run
// modes 0..6 and sub-modes 0..151; empty or "*" keeps that part of the last system mode). Ends
// at once when the machine is in that mode already, else sends CMsgMACChangeSystemMode and
// waits for the mode to be announced. A refusal of this mode is answered by sending the request
// again every 200 ms, nine more times at most; the tenth retry time-out fails the command.
// Names are parsed at every use, against the last system mode of that moment. Session thread.
#pragma once

#include "machine_control/MACI/CMsgMACChangeSystemMode.h"
#include "machine_control/MACI/CMsgMACRequestedSystemModeNotSet.h"
#include "machine_control/MACI/CMsgMACSystemModeChanged.h"
#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"
#include "scripts/CMDI/TCmdMsgListener.h"

#include <memory>
#include <string>

namespace MACI
{

class CCmdMACChangeSystemMode : public CMDI::ICmd
{
    CMDI_COMMAND(CCmdMACChangeSystemMode)

public:
    static constexpr int32_t RETRY_MS = 200;
    static constexpr int32_t RETRY_LIMIT = 10;

    CCmdMACChangeSystemMode();
    ~CCmdMACChangeSystemMode() override;

    void serializeAttributes(SERI::ISerContext& context) override;
    void onMessage(const CMsgMACSystemModeChanged& message);
    void onMessage(const CMsgMACRequestedSystemModeNotSet& message);

protected:
    void doExecute() override;
    void doStop() override;
    void onTimeout() override;

private:
    // The requested mode from the names; false (with an error trace) for an invalid name.
    bool parse(int32_t& runMode, int32_t& subMode);
    void sendRequest(int32_t runMode, int32_t subMode);
    void finish(bool successful);

    std::string m_runMode;
    std::string m_subMode;
    int32_t m_retries = 0;
    bool m_retryArmed = false;
    CMDI::TCmdMsgListener<CMsgMACSystemModeChanged, CCmdMACChangeSystemMode> m_changed;
    CMDI::TCmdMsgListener<CMsgMACRequestedSystemModeNotSet, CCmdMACChangeSystemMode> m_refused;
    std::unique_ptr<CMsgMACChangeSystemMode::CMsgMACChangeSystemModeSender> m_sender;
};

} // namespace MACI
