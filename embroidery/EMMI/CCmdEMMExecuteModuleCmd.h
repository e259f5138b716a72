// Script command: passes a module command word ("Command") with its argument text ("Data") to
// the embroidery module and waits for the first answer to it: a command done report
// ("Result"), a module state ("CmdDone") or a hoop status that says the hoop came to rest
// (success) or that its move failed; a hoop still moving is no answer yet. No answer within
// MODULE_ANSWER_TIMEOUT_MS fails it. With no module the command fails at once and sends
// nothing. Runs on the session's thread; answers arrive
// there.
#pragma once

#include "embroidery/EMMI/CMsgEMMEbyHoopStatus.h"
#include "embroidery/EMMI/CMsgEMMEbyModuleCmdDone.h"
#include "embroidery/EMMI/CMsgEMMEbyModuleState.h"
#include "embroidery/EMMI/CMsgEMMExecuteEbyModuleCmd.h"
#include "embroidery/EMMI/TCmdAnswerWait.h"
#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"

#include <string>

namespace EMMI
{

class CCmdEMMExecuteModuleCmd : public CMDI::ICmd,
                                public CMsgEMMExecuteEbyModuleCmd::CMsgEMMExecuteEbyModuleCmdSender
{
    CMDI_COMMAND(CCmdEMMExecuteModuleCmd)

public:
    CCmdEMMExecuteModuleCmd();
    CCmdEMMExecuteModuleCmd(const std::string& command, const std::string& data);
    ~CCmdEMMExecuteModuleCmd() override;

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "Command", m_command);
        SERI::declare(context, "Data", m_data);
    }

    void onMessage(const CMsgEMMEbyModuleCmdDone& answer);
    void onMessage(const CMsgEMMEbyModuleState& answer);
    void onMessage(const CMsgEMMEbyHoopStatus& answer);

protected:
    void doExecute() override;
    void doStop() override;
    void onTimeout() override;

private:
    // Hoop status "MovingStatus" values that answer the command.
    static constexpr int32_t HOOP_AT_REST = 0;
    static constexpr int32_t HOOP_MOVE_FAILED = 2;

    // Ends the command with the answer's outcome when the answer is to this execution's
    // request; every wait stops then.
    template <class Msg> void answer(const Msg& answer, bool successful);
    void stopWaiting();

    std::string m_command;
    std::string m_data;
    TCmdAnswerWait<CMsgEMMEbyModuleCmdDone, CCmdEMMExecuteModuleCmd> m_doneWait;
    TCmdAnswerWait<CMsgEMMEbyModuleState, CCmdEMMExecuteModuleCmd> m_stateWait;
    TCmdAnswerWait<CMsgEMMEbyHoopStatus, CCmdEMMExecuteModuleCmd> m_hoopWait;
};

} // namespace EMMI
