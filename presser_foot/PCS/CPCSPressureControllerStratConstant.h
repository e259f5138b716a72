// The "Constant" pressure controller: a proportional term with a dead zone, no output
// limit and no history. Runs on the presser-foot pressure thread.
#pragma once

#include "presser_foot/PCS/CBasePressureController.h"
#include "presser_foot/PCS/TStrategyConfig.h"

#include <memory>

namespace PCS
{

class CPCSPressureControllerStratConstant : public CBasePressureController
{
public:
    static constexpr const char* className = "PCS_CPCSPressureControllerStratConstant";

    class CStrategyConfig : public TStrategyConfig<CBasePressureController::CBaseConfig>
    {
    public:
        using TStrategyConfig::TStrategyConfig;
        void serializeAttributes(SERI::ISerContext& context) override;

        float controllerPValue = 0.1f;
        float defDeadZoneP = 0.099f;
    };

    class CStrategyImpl : public CBasePressureController::CBaseStrategy
    {
    public:
        explicit CStrategyImpl(const CStrategyConfig* config) : m_config(config) {}
        float compute(float deviationDistance, int32_t elapsedUs) override;
        void reset() override {}
        const CStrategyConfig& getConfig() const { return *m_config; }

    private:
        const CStrategyConfig* m_config;
    };

    CPCSPressureControllerStratConstant();
    ~CPCSPressureControllerStratConstant() override;

    static void registerStrategy();

    const char* getName() const override { return className; }
    const char* getStrategyName() const override { return "Constant"; }
    CStrategyConfig& getStrategyConfig() { return *m_strategyConfig; }
    CStrategyImpl& getStrategyImpl() { return *m_strategyImpl; }

private:
    std::unique_ptr<CStrategyConfig> m_strategyConfig;
    std::unique_ptr<CStrategyImpl> m_strategyImpl;
};

} // namespace PCS
