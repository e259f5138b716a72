// The "Floating" fabric-thickness strategy: the calculated thickness follows the down samples
// only at standstill (10 revolutions per minute or less, or the speed flag set) and otherwise
// averages each up sample into itself; the steady thickness is every down sample. Runs on the
// presser-foot pressure thread.
#pragma once

#include "presser_foot/PCS/CBaseFabricThickness.h"
#include "presser_foot/PCS/CStrategyRegistry.h"
#include "presser_foot/PCS/TStrategyConfig.h"
#include "presser_foot/PCS/TStrategyVariant.h"

namespace PCS
{

class CFabricThicknessFloatingConfig : public TStrategyConfig<CBaseFabricThickness::CBaseConfig>
{
public:
    using TStrategyConfig::TStrategyConfig;
};

class CFabricThicknessFloatingImpl
    : public TStrategyImpl<CBaseFabricThickness::CBaseStrategy, CFabricThicknessFloatingConfig>
{
public:
    using TStrategyImpl::TStrategyImpl;
    void onFeedDogDown(int32_t speed, float footPosition, bool speedFlag) override;
    void onFeedDogUp(int32_t speed, float footPosition,
                     const CFabElastCurrentMsrm& estimator) override;
};

class CPCSFabricThicknessStratFloating
    : public TStrategyVariant<CBaseFabricThickness, CFabricThicknessFloatingConfig,
                              CFabricThicknessFloatingImpl>
{
public:
    static constexpr const char* className = "PCS_CPCSFabricThicknessStratFloating";

    // Speeds up to this one count as standing.
    static constexpr int32_t STANDSTILL_RPM = 10;

    CPCSFabricThicknessStratFloating()
        : TStrategyVariant("PCS_CPCSFabricThicknessStratFloating_CStrategyConfig")
    {
    }

    static void registerStrategy()
    {
        CStrategyRegistry::registerVariant<CPCSFabricThicknessStratFloating>();
    }

    const char* getName() const override { return className; }
    const char* getStrategyName() const override { return "Floating"; }
};

} // namespace PCS
