// The "Floating" pressure controller: proportional, integral and derivative terms with
// anti-wind-up, the output limited to DefActuatorLimit and a dead zone. Runs on the presser-foot
// pressure thread.
#pragma once

#include "presser_foot/PCS/CBasePressureController.h"
#include "presser_foot/PCS/CPressureControllerPid.h"
#include "presser_foot/PCS/TStrategyConfig.h"

#include <memory>

namespace PCS
{

class CPCSPressureControllerStratFloating : public CBasePressureController
{
public:
    static constexpr const char* className = "PCS_CPCSPressureControllerStratFloating";

    class CStrategyConfig : public TStrategyConfig<CBasePressureController::CBaseConfig>
    {
    public:
        using TStrategyConfig::TStrategyConfig;
        void serializeAttributes(SERI::ISerContext& context) override;

        float controllerDValue = 0.022f;
        float controllerIValue = 0.011f;
        float controllerPValue = 0.77f;
        float defAntiWindUpLevelI = 0.99f;
        float defDeadZoneP = 0.099f;
    };

    class CStrategyImpl : public CPressureControllerPid
    {
    public:
        explicit CStrategyImpl(const CStrategyConfig* config) : m_config(config) {}
        float compute(float deviationDistance, int32_t elapsedUs) override;
        const CStrategyConfig& getConfig() const { return *m_config; }

    private:
        const CStrategyConfig* m_config;
    };

    CPCSPressureControllerStratFloating();
    ~CPCSPressureControllerStratFloating() override;

    static void registerStrategy();

    const char* getName() const override { return className; }
    const char* getStrategyName() const override { return "Floating"; }
    CStrategyConfig& getStrategyConfig() { return *m_strategyConfig; }
    CStrategyImpl& getStrategyImpl() { return *m_strategyImpl; }

private:
    std::unique_ptr<CStrategyConfig> m_strategyConfig;
    std::unique_ptr<CStrategyImpl> m_strategyImpl;
};

} // namespace PCS
