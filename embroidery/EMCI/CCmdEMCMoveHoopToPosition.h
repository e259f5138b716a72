// Script command: moves the hoop to one of the embroidery module's defined positions ("CmdId"
// 1, 2 or 3, sent as position 0, 1 or 2) and waits up to "TimeOut" ms for the module's report of
// the ended move, which succeeds the command when the move was carried out. Reports of other
// requests are not for the command. On a machine without an embroidery module the command
// succeeds at once without moving (scripts written for machines with and without a module rely
// on it) and traces that no module took the request. Runs on the session's thread; the report
// arrives there.
#pragma once

#include "embroidery/EMMI/CMsgEMMEbyModuleMoved.h"
#include "embroidery/EMMI/CMsgEMMMoveHoopToDefinedPosition.h"
#include "embroidery/EMMI/TCmdAnswerWait.h"
#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"

#include <cstdint>

namespace EMCI
{

class CCmdEMCMoveHoopToPosition
    : public CMDI::ICmd,
      public EMMI::CMsgEMMMoveHoopToDefinedPosition::CMsgEMMMoveHoopToDefinedPositionSender
{
    CMDI_COMMAND(CCmdEMCMoveHoopToPosition)

public:
    // The answer receiver the command makes at its first execution.
    using CMoveHoopToPositionReceiver =
        CMDI::TCmdMsgListener<EMMI::CMsgEMMEbyModuleMoved, CCmdEMCMoveHoopToPosition>::CReceiver;

    CCmdEMCMoveHoopToPosition();
    CCmdEMCMoveHoopToPosition(int32_t cmdId, int32_t timeOut);
    ~CCmdEMCMoveHoopToPosition() override;

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "CmdId", m_cmdId);
        SERI::declare(context, "TimeOut", m_timeOut);
    }

    void onMessage(const EMMI::CMsgEMMEbyModuleMoved& answer);

protected:
    void doExecute() override;
    void doStop() override;
    void onTimeout() override;

private:
    int32_t m_cmdId = 0;
    int32_t m_timeOut = 0;
    EMMI::TCmdAnswerWait<EMMI::CMsgEMMEbyModuleMoved, CCmdEMCMoveHoopToPosition> m_wait;
};

} // namespace EMCI
