// Script command: from its first execution on, asks the hook position observer for a report at
// once and then every PollingTimeMs milliseconds, and stores every report (whoever asked for it)
// in the session variable Variable. PollingTimeMs is the name of a session variable, whose later
// changes set the period again, or a number as text; 0 or less polls no further. The command
// succeeds at once; a later execution sends nothing more. Its polling lasts as long as the
// command: destroying it (with its script) stops the timer and leaves the variable context.
//
// A period the message timer cannot count (655360 ms or more, or not a number) fails the
// command naming value and limit; from a variable change it stops the polling with a trace. The
// timer expiries arrive on the thread that made the command, the reports and variable changes on
// the session's.
#pragma once

#include "actuators/HSCI/CMsgHSCGetHookPosition.h"
#include "actuators/HSCI/CMsgHSCHookPosition.h"
#include "runtime/MSGI/CMsgTimer.h"
#include "scripts/CMDI/CCmdSession.h"
#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"
#include "scripts/CMDI/TCmdMsgListener.h"

#include <cstdint>
#include <string>

namespace HSCI
{

class CCmdHSCHookPositionToVariablePermanently
    : public CMDI::ICmd,
      public CMsgHSCGetHookPosition::CMsgHSCGetHookPositionSender,
      public MSGI::CMsgTimer::CMsgTimerReceiver,
      public CMDI::CCmdSession::CVariableContext::IVariableChangedCB
{
    CMDI_COMMAND(CCmdHSCHookPositionToVariablePermanently)

public:
    ~CCmdHSCHookPositionToVariablePermanently() override;

    // The first period the message timer cannot run, in milliseconds.
    static uint32_t getPeriodLimitMs();

    void serializeAttributes(SERI::ISerContext& context) override;
    void onMessage(const CMsgHSCHookPosition& message);
    using MSGI::CMsgTimer::CMsgTimerReceiver::receive;
    void receive(const MSGI::CMsgTimer& message) override;
    void onVariableChanged(const std::string& name, double value) override;

protected:
    void doExecute() override;

private:
    // Stops the polling and starts it again with the period (0 or less: none); the error text
    // when the timer cannot run it, else empty.
    std::string restartPolling(double periodMs);
    void forgetObserver();

    bool m_started = false;
    std::string m_variable;
    std::string m_pollingTimeMs;
    CMDI::CCmdSession::CVariableContext* m_observed = nullptr;
    CMDI::TCmdMsgListener<CMsgHSCHookPosition, CCmdHSCHookPositionToVariablePermanently> m_reports;
};

} // namespace HSCI
