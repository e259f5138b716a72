/*
 * Keeps the calculated thickness at 0 whatever the samples say, while each down sample still
 * updates the steady thickness.
 */
#include "presser_foot/PCS/CPCSFabricThicknessStratConstant.h"

#include "presser_foot/PCS/CFabElastCurrentMsrm.h"
#include "presser_foot/PCS/CStrategyRegistry.h"

namespace PCS
{

void CFabricThicknessConstantImpl::onFeedDogDown(int32_t /*speed*/, float footPosition,
                                                 bool /*speedFlag*/)
{
    calculatedThickness = 0.0f;
    steadyThickness = footPosition;
}

void CFabricThicknessConstantImpl::onFeedDogUp(int32_t /*speed*/, float /*footPosition*/,
                                               const CFabElastCurrentMsrm& /*estimator*/)
{
    // The up sample is ignored, so steadyThickness stays at the last down sample.
    calculatedThickness = 0.0f;
}

} // namespace PCS
