/*
 * Accepts an angle whose value is finite; on NaN or infinity degrees may be overwritten although
 * false is returned.
 */
#include "sewing_production/SWC/ASwcTTShifterStrategyDirectionalSewing.h"

#include <cmath>

namespace SWC
{

bool ASwcTTShifterStrategyDirectionalSewing::getAngleDegrees(const PARI::CParameterPtr& angle,
                                                             double& degrees)
{
    return getEffectiveValue(angle, degrees) && std::isfinite(degrees);
}

} // namespace SWC
