// Script command: answers the last set message the session has seen with a result of State, as
// the upper shaft control would, and succeeds. Runs on the session's thread.
#pragma once

#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"

#include <cstdint>

namespace MSSI
{

class CCmdMSSResult : public CMDI::ICmd
{
    CMDI_COMMAND(CCmdMSSResult)

public:
    void serializeAttributes(SERI::ISerContext& context) override;

protected:
    void doExecute() override;

private:
    int32_t m_state = 0;
};

} // namespace MSSI
