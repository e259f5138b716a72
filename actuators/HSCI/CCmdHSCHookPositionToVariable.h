// Script command: asks the hook position observer for one report and stores its angle in the
// session variable Variable (made when missing); the first report that arrives while the command
// runs, whoever asked for it, ends it successfully. TimeoutMs 0 or more limits the wait to at
// least 100 ms (the observer samples every 10 ms); a negative one waits until the script stops
// it. Runs on the session's thread, where it listens to the reports only while it waits.
#pragma once

#include "actuators/HSCI/CMsgHSCGetHookPosition.h"
#include "actuators/HSCI/CMsgHSCHookPosition.h"
#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"
#include "scripts/CMDI/TCmdMsgListener.h"

#include <cstdint>
#include <string>

namespace HSCI
{

class CCmdHSCHookPositionToVariable : public CMDI::ICmd,
                                      public CMsgHSCGetHookPosition::CMsgHSCGetHookPositionSender
{
    CMDI_COMMAND(CCmdHSCHookPositionToVariable)

public:
    static constexpr int32_t MIN_TIMEOUT_MS = 100;

    void serializeAttributes(SERI::ISerContext& context) override;
    void onMessage(const CMsgHSCHookPosition& message);

protected:
    void doExecute() override;
    void doStop() override { m_reports.stop(); }
    void onTimeout() override;

private:
    std::string m_variable;
    int32_t m_timeoutMs = 0;
    CMDI::TCmdMsgListener<CMsgHSCHookPosition, CCmdHSCHookPositionToVariable> m_reports;
};

} // namespace HSCI
