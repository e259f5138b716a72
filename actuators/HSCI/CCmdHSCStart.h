// Script command: switches the hook position observation on (Enable true, the default) or off,
// and succeeds at once.
#pragma once

#include "actuators/HSCI/CMsgHSCGetHookPosition.h"
#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"

namespace HSCI
{

class CCmdHSCStart : public CMDI::ICmd, public CMsgHSCGetHookPosition::CMsgHSCGetHookPositionSender
{
    CMDI_COMMAND(CCmdHSCStart)

public:
    void serializeAttributes(SERI::ISerContext& context) override;

protected:
    void doExecute() override;

private:
    bool m_enable = true;
};

} // namespace HSCI
