/*
 * Uses the down sample as the reference against which the following up samples are measured.
 */
#include "presser_foot/PCS/CPCSFabricThicknessStratRegulation.h"

#include "presser_foot/PCS/CFabElastCurrentMsrm.h"
#include "presser_foot/PCS/CStrategyRegistry.h"

namespace PCS
{

void CFabricThicknessRegulationImpl::onFeedDogDown(int32_t /*speed*/, float footPosition,
                                                   bool /*speedFlag*/)
{
    steadyThickness = footPosition;
    calculatedThickness = footPosition;
}

void CFabricThicknessRegulationImpl::onFeedDogUp(int32_t /*speed*/, float footPosition,
                                                 const CFabElastCurrentMsrm& estimator)
{
    const float deviation = (footPosition - estimator.getRiseAllowance()) - steadyThickness;
    const float band = estimator.getNoiseBand();
    float excess = 0.0f;
    // Subtracting the band keeps the correction free of jumps at its edge: with a band of 0.1, a
    // deviation of 0.3 gives 0.2, -0.3 gives -0.2 and 0.05 gives 0.
    if (deviation > band)
        excess = deviation - band;
    else if (deviation < -band)
        excess = deviation + band;
    calculatedThickness = steadyThickness + excess;
}

} // namespace PCS
