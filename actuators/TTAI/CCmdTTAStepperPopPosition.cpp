/*
 * Supplies the move for a popped position: the ordinary step command, with its waiting.
 */
#include "actuators/TTAI/CCmdTTAStepperPopPosition.h"

#include "actuators/TTAI/CCmdTTAStepperMoveToPosition.h"

namespace TTAI
{

std::unique_ptr<CMDI::ICmd> CCmdTTAStepperPopPosition::makeMove(int32_t steps)
{
    return std::make_unique<CCmdTTAStepperMoveToPosition>(steps);
}

} // namespace TTAI
