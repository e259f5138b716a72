#include "presser_foot/PCS/CPCSFabricThicknessStratConstant.h"

#include "presser_foot/PCS/CFabElastCurrentMsrm.h"
#include "presser_foot/PCS/CStrategyRegistry.h"

namespace PCS
{

CPCSFabricThicknessStratConstant::CPCSFabricThicknessStratConstant()
    : m_strategyConfig(std::make_unique<CStrategyConfig>(
          "PCS_CPCSFabricThicknessStratConstant_CStrategyConfig", &getBaseConfig())),
      m_strategyImpl(std::make_unique<CStrategyImpl>(m_strategyConfig.get()))
{
    setVariant(m_strategyConfig.get(), m_strategyImpl.get());
}

CPCSFabricThicknessStratConstant::~CPCSFabricThicknessStratConstant()
{
    setVariant(nullptr, nullptr);
    m_strategyImpl.reset();
    m_strategyConfig.reset();
}

void CPCSFabricThicknessStratConstant::registerStrategy()
{
    CStrategyRegistry::registerVariant<CPCSFabricThicknessStratConstant>();
}

void CPCSFabricThicknessStratConstant::CStrategyImpl::onFeedDogDown(int32_t /*speed*/,
                                                                    float footPosition,
                                                                    bool /*speedFlag*/)
{
    calculatedThickness = 0.0f;
    steadyThickness = footPosition;
}

void CPCSFabricThicknessStratConstant::CStrategyImpl::onFeedDogUp(
    int32_t /*speed*/, float /*footPosition*/, const CFabElastCurrentMsrm& /*estimator*/)
{
    calculatedThickness = 0.0f;
}

} // namespace PCS
