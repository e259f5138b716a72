#include "presser_foot/PCS/CPCSFabricThicknessStratFloating.h"

#include "presser_foot/PCS/CFabElastCurrentMsrm.h"
#include "presser_foot/PCS/CStrategyRegistry.h"

namespace PCS
{

CPCSFabricThicknessStratFloating::CPCSFabricThicknessStratFloating()
    : m_strategyConfig(std::make_unique<CStrategyConfig>(
          "PCS_CPCSFabricThicknessStratFloating_CStrategyConfig", &getBaseConfig())),
      m_strategyImpl(std::make_unique<CStrategyImpl>(m_strategyConfig.get()))
{
    setVariant(m_strategyConfig.get(), m_strategyImpl.get());
}

CPCSFabricThicknessStratFloating::~CPCSFabricThicknessStratFloating()
{
    setVariant(nullptr, nullptr);
    m_strategyImpl.reset();
    m_strategyConfig.reset();
}

void CPCSFabricThicknessStratFloating::registerStrategy()
{
    CStrategyRegistry::registerVariant<CPCSFabricThicknessStratFloating>();
}

void CPCSFabricThicknessStratFloating::CStrategyImpl::onFeedDogDown(int32_t speed,
                                                                    float footPosition,
                                                                    bool speedFlag)
{
    if (speed <= STANDSTILL_RPM || speedFlag)
        calculatedThickness = footPosition;
    steadyThickness = footPosition;
}

void CPCSFabricThicknessStratFloating::CStrategyImpl::onFeedDogUp(
    int32_t /*speed*/, float footPosition, const CFabElastCurrentMsrm& /*estimator*/)
{
    calculatedThickness = (footPosition + calculatedThickness) / 2.0f;
}

} // namespace PCS
