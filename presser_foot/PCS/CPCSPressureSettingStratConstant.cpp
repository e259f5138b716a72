#include "presser_foot/PCS/CPCSPressureSettingStratConstant.h"

#include "presser_foot/PCS/CStrategyRegistry.h"

namespace PCS
{

CPCSPressureSettingStratConstant::CPCSPressureSettingStratConstant()
    : m_strategyConfig(std::make_unique<CStrategyConfig>(
          "PCS_CPCSPressureSettingStratConstant_CStrategyConfig", &getBaseConfig())),
      m_strategyImpl(std::make_unique<CStrategyImpl>(m_strategyConfig.get()))
{
    setVariant(m_strategyConfig.get(), m_strategyImpl.get());
}

CPCSPressureSettingStratConstant::~CPCSPressureSettingStratConstant()
{
    setVariant(nullptr, nullptr);
    m_strategyImpl.reset();
    m_strategyConfig.reset();
}

void CPCSPressureSettingStratConstant::registerStrategy()
{
    CStrategyRegistry::registerVariant<CPCSPressureSettingStratConstant>();
}

void CPCSPressureSettingStratConstant::CStrategyImpl::applyBase()
{
    required = nominal;
}

void CPCSPressureSettingStratConstant::CStrategyImpl::limitRequired()
{
    if (required > getBaseConfig().pressureMax)
        required = getBaseConfig().pressureMax;
}

} // namespace PCS
