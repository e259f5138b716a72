#include "presser_foot/PCS/CPCSPressureControllerStratFloating.h"

#include "presser_foot/PCS/CStrategyRegistry.h"
#include "serialisation/SERI/Declare.h"

namespace PCS
{

CPCSPressureControllerStratFloating::CPCSPressureControllerStratFloating()
    : m_strategyConfig(std::make_unique<CStrategyConfig>(
          "PCS_CPCSPressureControllerStratFloating_CStrategyConfig", &getBaseConfig())),
      m_strategyImpl(std::make_unique<CStrategyImpl>(m_strategyConfig.get()))
{
    setVariant(m_strategyConfig.get(), m_strategyImpl.get());
}

CPCSPressureControllerStratFloating::~CPCSPressureControllerStratFloating()
{
    setVariant(nullptr, nullptr);
    m_strategyImpl.reset();
    m_strategyConfig.reset();
}

void CPCSPressureControllerStratFloating::registerStrategy()
{
    CStrategyRegistry::registerVariant<CPCSPressureControllerStratFloating>();
}

void CPCSPressureControllerStratFloating::CStrategyConfig::serializeAttributes(
    SERI::ISerContext& context)
{
    SERI::declare(context, "DefDeadZone_P", defDeadZoneP);
    SERI::declare(context, "DefAntiWindUpLevel_I", defAntiWindUpLevelI);
    SERI::declare(context, "Controller_PValue", controllerPValue);
    SERI::declare(context, "Controller_DValue", controllerDValue);
    SERI::declare(context, "Controller_IValue", controllerIValue);
}

float CPCSPressureControllerStratFloating::CStrategyImpl::compute(float deviationDistance,
                                                                  int32_t elapsedUs)
{
    const CStrategyConfig& c = *m_config;
    CTerms terms;
    terms.pValue = c.controllerPValue;
    terms.iValue = c.controllerIValue;
    terms.dValue = c.controllerDValue;
    terms.antiWindUpLevel = c.defAntiWindUpLevelI;
    terms.deadZone = c.defDeadZoneP;
    terms.limit = c.getBaseConfig().defActuatorLimit;
    return computeWith(terms, deviationDistance, elapsedUs);
}

} // namespace PCS
