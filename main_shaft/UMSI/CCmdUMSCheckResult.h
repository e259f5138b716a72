// Script command: checks the result of the session's last move (CCmdUMSStartMoveToWindow):
// succeeds when its State is Result, at once or on the next result of that move; any other
// state of a result that arrives while it waits fails it. Before the move's first result there
// is no State to compare. TimeoutMs 0 decides at once; positive limits the wait, negative
// waits without limit. Runs on the session's thread.
#pragma once

#include "main_shaft/UMSI/IUMSCmdContextCB.h"
#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"

#include <cstdint>

namespace UMSI
{

class CUMSCmdContext;

class CCmdUMSCheckResult : public CMDI::ICmd, public IUMSCmdContextCB
{
    CMDI_COMMAND(CCmdUMSCheckResult)

public:
    ~CCmdUMSCheckResult() override;

    void serializeAttributes(SERI::ISerContext& context) override;
    void onResult(int32_t state, int32_t reason) override;

protected:
    void doExecute() override;
    void doStop() override;
    void onTimeout() override;

private:
    void finish(bool successful);

    int32_t m_result = 0;
    int32_t m_timeoutMs = 0;
    CUMSCmdContext* m_context = nullptr;
};

} // namespace UMSI
