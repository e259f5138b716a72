// Aborts the whole script: the session's owner ends it as failed and stops every command, this
// one included, which therefore reports nothing itself. Without a session it just fails.
#pragma once

#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"

namespace CMDI
{

class CCmdAbortSession : public ICmd
{
    CMDI_COMMAND(CCmdAbortSession)

public:
    void serializeAttributes(SERI::ISerContext&) override {}

protected:
    void doExecute() override;
};

} // namespace CMDI
