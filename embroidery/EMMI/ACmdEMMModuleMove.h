// The shape of the two script commands that move the embroidery module: an execution sends one
// move request and waits for the module's report of the ended move, which succeeds the command
// when the move was carried out ("CmdDone") and fails it otherwise. Reports of other requests
// are not for the command; no report to the request within MODULE_ANSWER_TIMEOUT_MS fails it.
// With no module to take the request the command fails at once and sends nothing: a wait for an
// answer that cannot come would hang the script. Runs on the session's thread; the report
// arrives there.
#pragma once

#include "embroidery/EMMI/CMsgEMMEbyModuleMoved.h"
#include "embroidery/EMMI/CMsgEMMMoveEbyModule.h"
#include "embroidery/EMMI/TCmdAnswerWait.h"
#include "scripts/CMDI/ICmd.h"

#include <cstdint>

namespace EMMI
{

class ACmdEMMModuleMove : public CMDI::ICmd, public CMsgEMMMoveEbyModule::CMsgEMMMoveEbyModuleSender
{
public:
    ACmdEMMModuleMove();
    ~ACmdEMMModuleMove() override;

    void onMessage(const CMsgEMMEbyModuleMoved& answer);

protected:
    // Sends the command's move request and returns its serial number.
    virtual uint32_t sendRequest() = 0;

    void doExecute() override;
    void doStop() override;
    void onTimeout() override;

private:
    TCmdAnswerWait<CMsgEMMEbyModuleMoved, ACmdEMMModuleMove> m_wait;
};

} // namespace EMMI
