#include "presser_foot/PCS/CPCSFabricThicknessStratRegulation.h"

#include "presser_foot/PCS/CFabElastCurrentMsrm.h"
#include "presser_foot/PCS/CStrategyRegistry.h"

namespace PCS
{

CPCSFabricThicknessStratRegulation::CPCSFabricThicknessStratRegulation()
    : m_strategyConfig(std::make_unique<CStrategyConfig>(
          "PCS_CPCSFabricThicknessStratRegulation_CStrategyConfig", &getBaseConfig())),
      m_strategyImpl(std::make_unique<CStrategyImpl>(m_strategyConfig.get()))
{
    setVariant(m_strategyConfig.get(), m_strategyImpl.get());
}

CPCSFabricThicknessStratRegulation::~CPCSFabricThicknessStratRegulation()
{
    setVariant(nullptr, nullptr);
    m_strategyImpl.reset();
    m_strategyConfig.reset();
}

void CPCSFabricThicknessStratRegulation::registerStrategy()
{
    CStrategyRegistry::registerVariant<CPCSFabricThicknessStratRegulation>();
}

void CPCSFabricThicknessStratRegulation::CStrategyImpl::onFeedDogDown(int32_t /*speed*/,
                                                                      float footPosition,
                                                                      bool /*speedFlag*/)
{
    steadyThickness = footPosition;
    calculatedThickness = footPosition;
}

void CPCSFabricThicknessStratRegulation::CStrategyImpl::onFeedDogUp(
    int32_t /*speed*/, float footPosition, const CFabElastCurrentMsrm& estimator)
{
    const float deviation = (footPosition - estimator.getRiseAllowance()) - steadyThickness;
    const float band = estimator.getNoiseBand();
    float excess = 0.0f;
    if (deviation > band)
        excess = deviation - band;
    else if (deviation < -band)
        excess = deviation + band;
    calculatedThickness = steadyThickness + excess;
}

} // namespace PCS
