// The "Regulation" pressure controller: as "Floating" with gains of its own and an
// integration band of 0.099 mm, within which deviations do not integrate (they reset the
// integral). Runs on the presser-foot pressure thread.
#pragma once

#include "presser_foot/PCS/CBasePressureController.h"
#include "presser_foot/PCS/CPressureControllerPid.h"
#include "presser_foot/PCS/TStrategyConfig.h"

#include <memory>

namespace PCS
{

class CPCSPressureControllerStratRegulation : public CBasePressureController
{
public:
    static constexpr const char* className = "PCS_CPCSPressureControllerStratRegulation";

    class CStrategyConfig : public TStrategyConfig<CBasePressureController::CBaseConfig>
    {
    public:
        using TStrategyConfig::TStrategyConfig;
        void serializeAttributes(SERI::ISerContext& context) override;

        float controllerDValue = 0.033f;
        float controllerIValue = 0.044f;
        float controllerPValue = 0.66f;
        float defAntiWindUpLevelI = 0.99f;
        // Stored with the configuration's members but not as an attribute.
        float integrationBand = 0.099f;
        float defDeadZoneP = 0.03f;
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

    CPCSPressureControllerStratRegulation();
    ~CPCSPressureControllerStratRegulation() override;

    static void registerStrategy();

    const char* getName() const override { return className; }
    const char* getStrategyName() const override { return "Regulation"; }
    CStrategyConfig& getStrategyConfig() { return *m_strategyConfig; }
    CStrategyImpl& getStrategyImpl() { return *m_strategyImpl; }

private:
    std::unique_ptr<CStrategyConfig> m_strategyConfig;
    std::unique_ptr<CStrategyImpl> m_strategyImpl;
};

} // namespace PCS
