// Script command: saves the fabric feed's step position of the last state report in the
// session's position context (made with the first push of the session). Fails with a text when
// no position is known. Runs on the session's thread.
#pragma once

#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"
#include "scripts/CMDI/TCmdPositionContext.h"

#include <cstdint>

namespace FFYI
{

class CCmdFFYPushPosition : public CMDI::ICmd
{
    CMDI_COMMAND(CCmdFFYPushPosition)

public:
    // The saved step positions of one session, first in, first out.
    class CFFYPositionContext : public CMDI::TCmdPositionContext<CFFYPositionContext, int32_t>
    {
    };

    void serializeAttributes(SERI::ISerContext&) override {}

protected:
    void doExecute() override;
};

} // namespace FFYI
