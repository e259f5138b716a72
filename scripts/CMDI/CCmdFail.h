// Fails at once: a script's way to end a branch as failed (inside a try, a conditional).
#pragma once

#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"

namespace CMDI
{

class CCmdFail : public ICmd
{
    CMDI_COMMAND(CCmdFail)

public:
    void serializeAttributes(SERI::ISerContext&) override {}

protected:
    void doExecute() override;
};

} // namespace CMDI
