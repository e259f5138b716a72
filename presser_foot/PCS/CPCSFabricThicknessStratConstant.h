// The "Constant" fabric-thickness strategy: the calculated thickness is always 0, so the later
// stages work as on no fabric; the steady thickness is every down sample. Runs on the
// presser-foot pressure thread.
#pragma once

#include "presser_foot/PCS/CBaseFabricThickness.h"
#include "presser_foot/PCS/CStrategyRegistry.h"
#include "presser_foot/PCS/TStrategyConfig.h"
#include "presser_foot/PCS/TStrategyVariant.h"

namespace PCS
{

class CFabricThicknessConstantConfig : public TStrategyConfig<CBaseFabricThickness::CBaseConfig>
{
public:
    using TStrategyConfig::TStrategyConfig;
};

class CFabricThicknessConstantImpl
    : public TStrategyImpl<CBaseFabricThickness::CBaseStrategy, CFabricThicknessConstantConfig>
{
public:
    using TStrategyImpl::TStrategyImpl;
    void onFeedDogDown(int32_t speed, float footPosition, bool speedFlag) override;
    void onFeedDogUp(int32_t speed, float footPosition,
                     const CFabElastCurrentMsrm& estimator) override;
};

class CPCSFabricThicknessStratConstant
    : public TStrategyVariant<CBaseFabricThickness, CFabricThicknessConstantConfig,
                              CFabricThicknessConstantImpl>
{
public:
    static constexpr const char* className = "PCS_CPCSFabricThicknessStratConstant";

    CPCSFabricThicknessStratConstant()
        : TStrategyVariant("PCS_CPCSFabricThicknessStratConstant_CStrategyConfig")
    {
    }

    static void registerStrategy()
    {
        CStrategyRegistry::registerVariant<CPCSFabricThicknessStratConstant>();
    }

    const char* getName() const override { return className; }
    const char* getStrategyName() const override { return "Constant"; }
};

} // namespace PCS
