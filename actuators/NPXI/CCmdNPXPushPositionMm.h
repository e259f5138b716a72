// Script command: saves the needle position of the last state report, in millimetres, in the
// session's position context (made with the first push of the session). Fails without a trace
// when no position is known. Runs on the session's thread.
#pragma once

#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"
#include "scripts/CMDI/TCmdPositionContext.h"

namespace NPXI
{

class CCmdNPXPushPositionMm : public CMDI::ICmd
{
    CMDI_COMMAND(CCmdNPXPushPositionMm)

public:
    // The saved positions of one session, first in, first out.
    class CNPXPositionContext : public CMDI::TCmdPositionContext<CNPXPositionContext, float>
    {
    };

    void serializeAttributes(SERI::ISerContext&) override {}

protected:
    void doExecute() override;
};

} // namespace NPXI
