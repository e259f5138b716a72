// Script command: checks the result of the session's last move (CCmdUMSStartMoveToWindow):
// succeeds when its State is Result, at once or on the next result of that move; any other
// state of a result that arrives while it waits fails it. Before the move's first result there
// is no State to compare. TimeoutMs 0 decides at once; positive limits the wait, negative
// waits without limit. Runs on the session's thread.
#pragma once

#include "main_shaft/UMSI/CUMSCmdContext.h"
#include "main_shaft/UMSI/TUMSContextCmd.h"
#include "scripts/CMDI/ICmdFactory.h"

#include <cstdint>

namespace UMSI
{

class CCmdUMSCheckResult : public TUMSContextCmd<CUMSCmdContext, IUMSCmdContextCB>
{
    CMDI_COMMAND(CCmdUMSCheckResult)

public:
    void serializeAttributes(SERI::ISerContext& context) override;
    void onResult(int32_t state, int32_t reason) override;

protected:
    void doExecute() override;

private:
    int32_t m_result = 0;
};

} // namespace UMSI
