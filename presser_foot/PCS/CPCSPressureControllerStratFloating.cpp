/*
 * Hands the configured gains and limits to the shared calculation in CPressureControllerPid, which
 * keeps the history between calls.
 */
#include "presser_foot/PCS/CPCSPressureControllerStratFloating.h"

#include "presser_foot/PCS/CStrategyRegistry.h"
#include "serialisation/SERI/Declare.h"

namespace PCS
{

void CPressureControllerFloatingConfig::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "DefDeadZone_P", defDeadZoneP);
    SERI::declare(context, "DefAntiWindUpLevel_I", defAntiWindUpLevelI);
    SERI::declare(context, "Controller_PValue", controllerPValue);
    SERI::declare(context, "Controller_DValue", controllerDValue);
    SERI::declare(context, "Controller_IValue", controllerIValue);
}

float CPressureControllerFloatingImpl::compute(float deviationDistance, int32_t elapsedUs)
{
    const CStrategyConfig& c = *m_config;
    // The integration band is left at its defaults, so it stays off and small deviations integrate
    // too.
    CTerms terms;
    terms.pValue = c.controllerPValue;
    terms.iValue = c.controllerIValue;
    terms.dValue = c.controllerDValue;
    terms.antiWindUpLevel = c.defAntiWindUpLevelI;
    terms.deadZone = c.defDeadZoneP;
    // The output limit comes from the base configuration, not from the attributes this strategy
    // declares itself.
    terms.limit = c.getBaseConfig().defActuatorLimit;
    return computeWith(terms, deviationDistance, elapsedUs);
}

} // namespace PCS
