#include "presser_foot/PCS/CPCSPressureSettingStratRegulation.h"

#include "presser_foot/PCS/CStrategyRegistry.h"
#include "serialisation/SERI/Declare.h"

namespace PCS
{

CPCSPressureSettingStratRegulation::CPCSPressureSettingStratRegulation()
    : m_strategyConfig(std::make_unique<CStrategyConfig>(
          "PCS_CPCSPressureSettingStratRegulation_CStrategyConfig", &getBaseConfig())),
      m_strategyImpl(std::make_unique<CStrategyImpl>(m_strategyConfig.get()))
{
    setVariant(m_strategyConfig.get(), m_strategyImpl.get());
}

CPCSPressureSettingStratRegulation::~CPCSPressureSettingStratRegulation()
{
    setVariant(nullptr, nullptr);
    m_strategyImpl.reset();
    m_strategyConfig.reset();
}

void CPCSPressureSettingStratRegulation::registerStrategy()
{
    CStrategyRegistry::registerVariant<CPCSPressureSettingStratRegulation>();
}

void CPCSPressureSettingStratRegulation::CStrategyConfig::serializeAttributes(
    SERI::ISerContext& context)
{
    SERI::declare(context, "SpeedCorrFactor", speedCorrFactor);
    SERI::declare(context, "SpeedCorrMinSpeedr", speedCorrMinSpeedr);
}

void CPCSPressureSettingStratRegulation::CStrategyImpl::applyBase()
{
    required = nominal;
}

void CPCSPressureSettingStratRegulation::CStrategyImpl::limitRequired()
{
    // The foot never presses less than its spring's preload.
    const int32_t preload = toPressure(getBaseConfig().getShared().getSpringPreload() * 1000.0f);
    if (required < preload)
        required = preload;
    if (required > getBaseConfig().pressureMax)
        required = getBaseConfig().pressureMax;
}

} // namespace PCS
