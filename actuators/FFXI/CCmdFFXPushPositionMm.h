// Script command: saves the fabric feed X's position of the last state, in millimetres, in the
// session's position context (made with the first push of the session). Fails without a text
// when no position is known. Runs on the session's thread.
#pragma once

#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"
#include "scripts/CMDI/TCmdPositionContext.h"

namespace FFXI
{

class CCmdFFXPushPositionMm : public CMDI::ICmd
{
    CMDI_COMMAND(CCmdFFXPushPositionMm)

public:
    // The saved positions of one session, first in, first out.
    class CFFXPositionContext : public CMDI::TCmdPositionContext<CFFXPositionContext, float>
    {
    };

    void serializeAttributes(SERI::ISerContext&) override {}

protected:
    void doExecute() override;
};

} // namespace FFXI
