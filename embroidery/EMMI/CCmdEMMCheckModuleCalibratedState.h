// Script command: asks the embroidery module for its state and succeeds when the module is
// calibrated (state bits 9 and 10 set). No answer within 600 ms fails it. Runs on the session's
// thread; the answer arrives there.
#pragma once

#include "embroidery/EMMI/CMsgEMMEbyModuleState.h"
#include "embroidery/EMMI/CMsgEMMGetEbyModuleState.h"
#include "embroidery/EMMI/TCmdAnswerWait.h"
#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"

#include <cstdint>

namespace EMMI
{

class CCmdEMMCheckModuleCalibratedState
    : public CMDI::ICmd,
      public CMsgEMMGetEbyModuleState::CMsgEMMGetEbyModuleStateSender
{
    CMDI_COMMAND(CCmdEMMCheckModuleCalibratedState)

public:
    static constexpr int32_t TIMEOUT_MS = 600;

    CCmdEMMCheckModuleCalibratedState();
    ~CCmdEMMCheckModuleCalibratedState() override;

    void serializeAttributes(SERI::ISerContext&) override {}
    void onMessage(const CMsgEMMEbyModuleState& answer);

protected:
    void doExecute() override;
    void doStop() override;
    void onTimeout() override;

private:
    int32_t m_timeoutMs = TIMEOUT_MS;
    TCmdAnswerWait<CMsgEMMEbyModuleState, CCmdEMMCheckModuleCalibratedState> m_wait;
};

} // namespace EMMI
