// Script command: waits for an edge of any window the session's window context follows that
// enters (InWindow true) or leaves (false) it. A positive TimeoutMs limits the wait; 0 and
// negative wait without limit. Runs on the session's thread.
#pragma once

#include "main_shaft/UMSI/CUMSCmdWindowContext.h"
#include "main_shaft/UMSI/TUMSContextCmd.h"
#include "scripts/CMDI/ICmdFactory.h"

#include <cstdint>

namespace UMSI
{

class CCmdUMSContextWindowReached
    : public TUMSContextCmd<CUMSCmdWindowContext, IUMSCmdWindowContextCB>
{
    CMDI_COMMAND(CCmdUMSContextWindowReached)

public:
    void serializeAttributes(SERI::ISerContext& context) override;
    void onWindow(bool inWindow) override;

protected:
    void doExecute() override;

private:
    bool m_inWindow = true;
};

} // namespace UMSI
