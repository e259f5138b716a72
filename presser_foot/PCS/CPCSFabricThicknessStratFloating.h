// The "Floating" fabric-thickness strategy: the calculated thickness follows the down samples
// only at standstill (10 revolutions per minute or less, or the speed flag set) and otherwise
// averages each up sample into itself; the steady thickness is every down sample. Runs on the
// presser-foot pressure thread.
#pragma once

#include "presser_foot/PCS/CBaseFabricThickness.h"
#include "presser_foot/PCS/TStrategyConfig.h"

#include <memory>

namespace PCS
{

class CPCSFabricThicknessStratFloating : public CBaseFabricThickness
{
public:
    static constexpr const char* className = "PCS_CPCSFabricThicknessStratFloating";

    class CStrategyConfig : public TStrategyConfig<CBaseFabricThickness::CBaseConfig>
    {
    public:
        using TStrategyConfig::TStrategyConfig;
    };

    class CStrategyImpl : public CBaseFabricThickness::CBaseStrategy
    {
    public:
        explicit CStrategyImpl(const CStrategyConfig* config) : m_config(config) {}
        void onFeedDogDown(int32_t speed, float footPosition, bool speedFlag) override;
        void onFeedDogUp(int32_t speed, float footPosition,
                         const CFabElastCurrentMsrm& estimator) override;
        const CStrategyConfig& getConfig() const { return *m_config; }

    private:
        const CStrategyConfig* m_config;
    };

    // Speeds up to this one count as standing.
    static constexpr int32_t STANDSTILL_RPM = 10;

    CPCSFabricThicknessStratFloating();
    ~CPCSFabricThicknessStratFloating() override;

    static void registerStrategy();

    const char* getName() const override { return className; }
    const char* getStrategyName() const override { return "Floating"; }

private:
    std::unique_ptr<CStrategyConfig> m_strategyConfig;
    std::unique_ptr<CStrategyImpl> m_strategyImpl;
};

} // namespace PCS
