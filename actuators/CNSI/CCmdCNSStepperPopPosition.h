// Script command: takes the oldest position the session's pushes saved and moves the console
// stepper back to it through an inner CCmdCNSStepperMoveToPosition, ending as that move ends.
// Without a saved position the command fails; its text names the push command as the machine
// always named it. Runs on the session's thread.
#pragma once

#include "actuators/CNSI/CCmdCNSStepperPushPosition.h"
#include "scripts/CMDI/ICmdFactory.h"
#include "scripts/CMDI/TCmdPopPosition.h"

#include <cstdint>
#include <memory>

namespace CNSI
{

class CCmdCNSStepperPopPosition
    : public CMDI::TCmdPopPosition<CCmdCNSStepperPushPosition::CCNSPositionContext, int32_t>
{
    CMDI_COMMAND(CCmdCNSStepperPopPosition)

public:
    void serializeAttributes(SERI::ISerContext&) override {}

protected:
    const char* pushCommandName() const override { return "CCmdCNSStepperPushPositionMm"; }
    std::unique_ptr<CMDI::ICmd> makeMove(int32_t steps) override;
};

} // namespace CNSI
