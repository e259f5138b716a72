/*
 * Supplies the starting value and the upper limit of the required pressure.
 */
#include "presser_foot/PCS/CPCSPressureSettingStratConstant.h"

#include "presser_foot/PCS/CStrategyRegistry.h"

namespace PCS
{

void CPressureSettingConstantImpl::applyBase()
{
    // Overwrites the previous result, so earlier corrections do not add up.
    required = nominal;
}

void CPressureSettingConstantImpl::limitRequired()
{
    if (required > getBaseConfig().pressureMax)
        required = getBaseConfig().pressureMax;
}

} // namespace PCS
