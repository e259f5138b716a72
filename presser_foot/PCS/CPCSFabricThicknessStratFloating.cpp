/*
 * Replaces the calculated thickness with down samples taken at standstill, then smooths it with
 * the up samples.
 */
#include "presser_foot/PCS/CPCSFabricThicknessStratFloating.h"

#include "presser_foot/PCS/CFabElastCurrentMsrm.h"
#include "presser_foot/PCS/CStrategyRegistry.h"

namespace PCS
{

void CFabricThicknessFloatingImpl::onFeedDogDown(int32_t speed, float footPosition, bool speedFlag)
{
    if (speed <= CPCSFabricThicknessStratFloating::STANDSTILL_RPM || speedFlag)
        calculatedThickness = footPosition;
    steadyThickness = footPosition;
}

void CFabricThicknessFloatingImpl::onFeedDogUp(int32_t /*speed*/, float footPosition,
                                               const CFabElastCurrentMsrm& /*estimator*/)
{
    // Each up sample halves the distance to the foot's position: from 2.0 with the foot at 3.0 it
    // gives 2.5, then 2.75.
    calculatedThickness = (footPosition + calculatedThickness) / 2.0f;
}

} // namespace PCS
