/*
 * Builds the inner move command from the popped steps and hands its ownership to the caller.
 */
#include "actuators/CNSI/CCmdCNSStepperPopPosition.h"

#include "actuators/CNSI/CCmdCNSStepperMoveToPosition.h"

namespace CNSI
{

std::unique_ptr<CMDI::ICmd> CCmdCNSStepperPopPosition::makeMove(int32_t steps)
{
    return std::make_unique<CCmdCNSStepperMoveToPosition>(steps);
}

} // namespace CNSI
