// The "Regulation" fabric-thickness strategy: a down sample sets both thicknesses; an up sample
// corrects the steady thickness by how far the foot rose beyond what the feed dog's stroke and
// the fabric's elasticity lead to expect (the rise allowance), less the measurement's noise band.
// Runs on the presser-foot pressure thread.
#pragma once

#include "presser_foot/PCS/CBaseFabricThickness.h"
#include "presser_foot/PCS/TStrategyConfig.h"

#include <memory>

namespace PCS
{

class CPCSFabricThicknessStratRegulation : public CBaseFabricThickness
{
public:
    static constexpr const char* className = "PCS_CPCSFabricThicknessStratRegulation";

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

    CPCSFabricThicknessStratRegulation();
    ~CPCSFabricThicknessStratRegulation() override;

    static void registerStrategy();

    const char* getName() const override { return className; }
    const char* getStrategyName() const override { return "Regulation"; }

private:
    std::unique_ptr<CStrategyConfig> m_strategyConfig;
    std::unique_ptr<CStrategyImpl> m_strategyImpl;
};

} // namespace PCS
