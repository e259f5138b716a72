#include "presser_foot/PCS/CPCSPressureSettingStratFloating.h"

#include "presser_foot/PCS/CStrategyRegistry.h"
#include "serialisation/SERI/Declare.h"

namespace PCS
{

CPCSPressureSettingStratFloating::CPCSPressureSettingStratFloating()
    : m_strategyConfig(std::make_unique<CStrategyConfig>(
          "PCS_CPCSPressureSettingStratFloating_CStrategyConfig", &getBaseConfig())),
      m_strategyImpl(std::make_unique<CStrategyImpl>(m_strategyConfig.get()))
{
    setVariant(m_strategyConfig.get(), m_strategyImpl.get());
}

CPCSPressureSettingStratFloating::~CPCSPressureSettingStratFloating()
{
    setVariant(nullptr, nullptr);
    m_strategyImpl.reset();
    m_strategyConfig.reset();
}

void CPCSPressureSettingStratFloating::registerStrategy()
{
    CStrategyRegistry::registerVariant<CPCSPressureSettingStratFloating>();
}

void CPCSPressureSettingStratFloating::CStrategyConfig::serializeAttributes(
    SERI::ISerContext& context)
{
    SERI::declare(context, "AdditionalPressureOffset", additionalPressureOffset);
}

void CPCSPressureSettingStratFloating::CStrategyImpl::applyBase()
{
    const CSharedGeneralConfig& shared = getBaseConfig().getShared();
    const float newtons = shared.getSpringPreload() + shared.getSpringRate() *
                                                          m_config->additionalPressureOffset *
                                                          shared.getResolutionPosEncoder();
    required = toPressure(newtons * 1000.0f);
}

void CPCSPressureSettingStratFloating::CStrategyImpl::limitRequired() {}

} // namespace PCS
