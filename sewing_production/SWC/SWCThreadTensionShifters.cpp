/*
 * Sets the offset of the thread-tension axis from needle movement, thread consumption or the scale
 * in X. Each notification works out one offset and hands it to setOffset, with no state of its own
 * kept between calls. The offset comes from a linear formula weighted by getEmphasis, from fixed
 * steps, or from the empirical look-up.
 */
#include "sewing_production/SWC/SWCThreadTensionShifters.h"

#include "parameters/PARI/EParameterId.h"
#include "sewing_production/SWC/CSwcLogicalAxis.h"

#include <cmath>

namespace SWC
{

void CSwcTTSUnsignedNeedleStrokeControlled::notifyNewNeedlePosition(float oldPosition,
                                                                    float newPosition)
{
    const float stroke = oldPosition - newPosition;
    // A stroke of 9 in either direction gives the full emphasis, a stroke of 3 a third of it.
    getThreadTensionAxis().setOffset(getEmphasis() * std::fabs(stroke) / 9.0F);
}

void CSwcTTSSignedNeedleStrokeControlled::notifyNewNeedlePosition(float oldPosition,
                                                                  float newPosition)
{
    const float stroke = oldPosition - newPosition;
    // The sign is kept: moving from 1 to 4 is a stroke of -3 and lowers the offset to minus a
    // third of the emphasis.
    getThreadTensionAxis().setOffset(getEmphasis() * stroke / 9.0F);
}

void CSwcTTSDovkesStrategyNeedleStrokeControlled::notifyNewNeedlePosition(float oldPosition,
                                                                          float newPosition)
{
    const float stroke = std::fabs(oldPosition - newPosition);
    // Starts with the step for strokes above 6; the tests run upwards, so the first match is the
    // right one. A stroke of 1.5 gives 0.05 and exactly 6 gives 0.075. The emphasis plays no part.
    float offset = 0.1F;
    if (stroke <= 1.0F)
        offset = 0.0F;
    else if (stroke <= 2.0F)
        offset = 0.05F;
    else if (stroke <= 6.0F)
        offset = 0.075F;
    getThreadTensionAxis().setOffset(offset);
}

void CSwcTTSNeedlePositionControlled::notifyNewNeedlePosition(float, float newPosition)
{
    // Only the new position counts: -4.5 gives 0, the middle half the emphasis and 4.5 all of it.
    getThreadTensionAxis().setOffset(getEmphasis() * (newPosition + 4.5F) / 9.0F);
}

void CSwcTTShifterEmpiricalStrategyNeedleStrokeControlled::notifyNewNeedlePosition(
    float oldPosition, float newPosition)
{
    // Starting at 0 means no shift if the look-up leaves offset alone.
    double offset = 0.0;
    getEmpiricalOffsetForNeedleBarStroke(std::fabs(oldPosition - newPosition), offset);
    getThreadTensionAxis().setOffset(static_cast<float>(offset));
}

void CSwcTTShifterEmpiricalStrategyThreadConsumptionControlled::notifyNewThreadConsumption(
    float consumption)
{
    double offset = 0.0;
    getEmpiricalOffsetForNeedleBarStroke(consumption, offset);
    getThreadTensionAxis().setOffset(static_cast<float>(offset));
}

bool CSwcTTShifterEmpiricalStrategyScaleXControlled::notifyScaleChanged(
    const PARI::CParameterPtr& changed)
{
    double scale = 0.0;
    // For another id or an unreadable scale the axis keeps its present offset, and false reports
    // that nothing was set.
    if (PARI::CParameter::getIdOf(changed) != PARI::SEW_SCALE_X ||
        !getEffectiveValue(changed, scale))
    {
        return false;
    }
    double offset = 0.0;
    getEmpiricalOffsetForNeedleBarStroke(scale, offset);
    getThreadTensionAxis().setOffset(static_cast<float>(offset));
    return true;
}

} // namespace SWC
