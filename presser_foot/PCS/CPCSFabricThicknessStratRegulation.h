// The "Regulation" fabric-thickness strategy: a down sample sets both thicknesses; an up sample
// corrects the steady thickness by how far the foot rose beyond what the feed dog's stroke and
// the fabric's elasticity lead to expect (the rise allowance), less the measurement's noise band.
// Runs on the presser-foot pressure thread.
#pragma once

#include "presser_foot/PCS/CBaseFabricThickness.h"
#include "presser_foot/PCS/CStrategyRegistry.h"
#include "presser_foot/PCS/TStrategyConfig.h"
#include "presser_foot/PCS/TStrategyVariant.h"

namespace PCS
{

class CFabricThicknessRegulationConfig : public TStrategyConfig<CBaseFabricThickness::CBaseConfig>
{
public:
    using TStrategyConfig::TStrategyConfig;
};

class CFabricThicknessRegulationImpl
    : public TStrategyImpl<CBaseFabricThickness::CBaseStrategy, CFabricThicknessRegulationConfig>
{
public:
    using TStrategyImpl::TStrategyImpl;
    void onFeedDogDown(int32_t speed, float footPosition, bool speedFlag) override;
    void onFeedDogUp(int32_t speed, float footPosition,
                     const CFabElastCurrentMsrm& estimator) override;
};

class CPCSFabricThicknessStratRegulation
    : public TStrategyVariant<CBaseFabricThickness, CFabricThicknessRegulationConfig,
                              CFabricThicknessRegulationImpl>
{
public:
    static constexpr const char* className = "PCS_CPCSFabricThicknessStratRegulation";

    CPCSFabricThicknessStratRegulation()
        : TStrategyVariant("PCS_CPCSFabricThicknessStratRegulation_CStrategyConfig")
    {
    }

    static void registerStrategy()
    {
        CStrategyRegistry::registerVariant<CPCSFabricThicknessStratRegulation>();
    }

    const char* getName() const override { return className; }
    const char* getStrategyName() const override { return "Regulation"; }
};

} // namespace PCS
