/*
 * Passes the configuration to the base, which asserts that it is not null, and answers scale
 * changes with false.
 */
#include "sewing_production/SWC/ISwcTTShifterStrategyDirectionalSewing.h"

namespace SWC
{

ISwcTTShifterStrategyDirectionalSewing::ISwcTTShifterStrategyDirectionalSewing(
    CSwcConfiguration* configuration)
    : ISwcThreadTensionStrategy(configuration)
{
}

bool ISwcTTShifterStrategyDirectionalSewing::notifyScaleChanged(const PARI::CParameterPtr&)
{
    return false;
}

} // namespace SWC
