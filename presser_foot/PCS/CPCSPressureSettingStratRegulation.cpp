/*
 * Starts from the nominal pressure and holds the final value between a limit taken from the spring
 * and a configured one.
 */
#include "presser_foot/PCS/CPCSPressureSettingStratRegulation.h"

#include "presser_foot/PCS/CStrategyRegistry.h"
#include "serialisation/SERI/Declare.h"

namespace PCS
{

void CPressureSettingRegulationConfig::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "SpeedCorrFactor", speedCorrFactor);
    SERI::declare(context, "SpeedCorrMinSpeedr", speedCorrMinSpeedr);
}

void CPressureSettingRegulationImpl::applyBase()
{
    required = nominal;
}

void CPressureSettingRegulationImpl::limitRequired()
{
    // The foot never presses less than its spring's preload.
    const int32_t preload =
        CBasePressureSetting::toPressure(getBaseConfig().getShared().getSpringPreload() * 1000.0f);
    // The lower limit is applied first, so the maximum wins where the two conflict: a preload of
    // 3000 with a pressureMax of 2500 gives 2500.
    if (required < preload)
        required = preload;
    if (required > getBaseConfig().pressureMax)
        required = getBaseConfig().pressureMax;
}

} // namespace PCS
