// Script command: saves the console stepper's position of the last state report, in steps, in
// the session's position context (made with the first push of the session). Fails with a trace
// when there is no report yet or the last one has no position. Runs on the session's thread.
#pragma once

#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"
#include "scripts/CMDI/TCmdPositionContext.h"

#include <cstdint>

namespace CNSI
{

class CCmdCNSStepperPushPosition : public CMDI::ICmd
{
    CMDI_COMMAND(CCmdCNSStepperPushPosition)

public:
    // The saved positions of one session, first in, first out.
    class CCNSPositionContext : public CMDI::TCmdPositionContext<CCNSPositionContext, int32_t>
    {
    };

    void serializeAttributes(SERI::ISerContext&) override {}

protected:
    void doExecute() override;
};

} // namespace CNSI
