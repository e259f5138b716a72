#include "presser_foot/PCS/CPCSPressureControllerStratConstant.h"

#include "presser_foot/PCS/CStrategyRegistry.h"
#include "serialisation/SERI/Declare.h"

namespace PCS
{

CPCSPressureControllerStratConstant::CPCSPressureControllerStratConstant()
    : m_strategyConfig(std::make_unique<CStrategyConfig>(
          "PCS_CPCSPressureControllerStratConstant_CStrategyConfig", &getBaseConfig())),
      m_strategyImpl(std::make_unique<CStrategyImpl>(m_strategyConfig.get()))
{
    setVariant(m_strategyConfig.get(), m_strategyImpl.get());
}

CPCSPressureControllerStratConstant::~CPCSPressureControllerStratConstant()
{
    setVariant(nullptr, nullptr);
    m_strategyImpl.reset();
    m_strategyConfig.reset();
}

void CPCSPressureControllerStratConstant::registerStrategy()
{
    CStrategyRegistry::registerVariant<CPCSPressureControllerStratConstant>();
}

void CPCSPressureControllerStratConstant::CStrategyConfig::serializeAttributes(
    SERI::ISerContext& context)
{
    SERI::declare(context, "DefDeadZone_P", defDeadZoneP);
    SERI::declare(context, "Controller_PValue", controllerPValue);
}

float CPCSPressureControllerStratConstant::CStrategyImpl::compute(float deviationDistance,
                                                                  int32_t /*elapsedUs*/)
{
    const float u = deviationDistance * m_config->controllerPValue;
    return -m_config->defDeadZoneP < u && u < m_config->defDeadZoneP ? 0.0f : u;
}

} // namespace PCS
