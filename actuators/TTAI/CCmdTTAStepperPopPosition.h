// Script command: takes the oldest position the session's pushes saved and moves the thread
// tension stepper back to it through an inner CCmdTTAStepperMoveToPosition, ending as that move
// ends. Without a saved position the command fails. Runs on the session's thread.
#pragma once

#include "actuators/TTAI/CCmdTTAStepperPushPosition.h"
#include "scripts/CMDI/ICmdFactory.h"
#include "scripts/CMDI/TCmdPopPosition.h"

#include <cstdint>
#include <memory>

namespace TTAI
{

class CCmdTTAStepperPopPosition
    : public CMDI::TCmdPopPosition<CCmdTTAStepperPushPosition::CTTAPositionContext, int32_t>
{
    CMDI_COMMAND(CCmdTTAStepperPopPosition)

public:
    void serializeAttributes(SERI::ISerContext&) override {}

protected:
    const char* pushCommandName() const override { return "CCmdTTAStepperPushPosition"; }
    std::unique_ptr<CMDI::ICmd> makeMove(int32_t steps) override;
};

} // namespace TTAI
