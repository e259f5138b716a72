// Script command: waits for an edge of any window the session's window context follows that
// enters (InWindow true) or leaves (false) it. A positive TimeoutMs limits the wait; 0 and
// negative wait without limit. Runs on the session's thread.
#pragma once

#include "main_shaft/UMSI/IUMSCmdWindowContextCB.h"
#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"

#include <cstdint>

namespace UMSI
{

class CUMSCmdWindowContext;

class CCmdUMSContextWindowReached : public CMDI::ICmd, public IUMSCmdWindowContextCB
{
    CMDI_COMMAND(CCmdUMSContextWindowReached)

public:
    ~CCmdUMSContextWindowReached() override;

    void serializeAttributes(SERI::ISerContext& context) override;
    void onWindow(bool inWindow) override;

protected:
    void doExecute() override;
    void doStop() override;
    void onTimeout() override;

private:
    void finish(bool successful);

    bool m_inWindow = true;
    int32_t m_timeoutMs = 0;
    CUMSCmdWindowContext* m_context = nullptr;
};

} // namespace UMSI
