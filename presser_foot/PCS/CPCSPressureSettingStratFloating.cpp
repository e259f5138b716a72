/*
 * Derives the base pressure from the spring alone and leaves the result unlimited.
 */
#include "presser_foot/PCS/CPCSPressureSettingStratFloating.h"

#include "presser_foot/PCS/CStrategyRegistry.h"
#include "serialisation/SERI/Declare.h"

namespace PCS
{

void CPressureSettingFloatingConfig::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "AdditionalPressureOffset", additionalPressureOffset);
}

void CPressureSettingFloatingImpl::applyBase()
{
    const CSharedGeneralConfig& shared = getBaseConfig().getShared();
    // Increments times resolution give millimetres, and the rate turns these into newtons. With
    // the default constants: 3 + 0.635 * 2 * 0.16 = 3.2032 N.
    const float newtons = shared.getSpringPreload() + shared.getSpringRate() *
                                                          m_config->additionalPressureOffset *
                                                          shared.getResolutionPosEncoder();
    // The factor 1000 turns newtons into millinewtons.
    required = CBasePressureSetting::toPressure(newtons * 1000.0f);
}

void CPressureSettingFloatingImpl::limitRequired() {}

} // namespace PCS
