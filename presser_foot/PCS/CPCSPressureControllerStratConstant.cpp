/*
 * Turns a deviation into a controller output with a single gain, suppressing small outputs.
 */
#include "presser_foot/PCS/CPCSPressureControllerStratConstant.h"

#include "presser_foot/PCS/CStrategyRegistry.h"
#include "serialisation/SERI/Declare.h"

namespace PCS
{

void CPressureControllerConstantConfig::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "DefDeadZone_P", defDeadZoneP);
    SERI::declare(context, "Controller_PValue", controllerPValue);
}

float CPressureControllerConstantImpl::compute(float deviationDistance, int32_t /*elapsedUs*/)
{
    const float u = deviationDistance * m_config->controllerPValue;
    // The dead zone applies to the output, not to the deviation: with the defaults, a deviation of
    // 0.5 gives 0.05 and so 0, while 2 gives 0.2.
    return -m_config->defDeadZoneP < u && u < m_config->defDeadZoneP ? 0.0f : u;
}

} // namespace PCS
