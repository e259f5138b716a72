// The "Constant" fabric-thickness strategy: the calculated thickness is always 0, so the later
// stages work as on no fabric; the steady thickness is every down sample. Runs on the
// presser-foot pressure thread.
#pragma once

#include "presser_foot/PCS/CBaseFabricThickness.h"
#include "presser_foot/PCS/TStrategyConfig.h"

#include <memory>

namespace PCS
{

class CPCSFabricThicknessStratConstant : public CBaseFabricThickness
{
public:
    static constexpr const char* className = "PCS_CPCSFabricThicknessStratConstant";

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

    CPCSFabricThicknessStratConstant();
    ~CPCSFabricThicknessStratConstant() override;

    static void registerStrategy();

    const char* getName() const override { return className; }
    const char* getStrategyName() const override { return "Constant"; }

private:
    std::unique_ptr<CStrategyConfig> m_strategyConfig;
    std::unique_ptr<CStrategyImpl> m_strategyImpl;
};

} // namespace PCS
