// The "Floating" pressure-setting strategy: a fixed spring force whatever the nominal
// pressure, the spring's preload plus its rate over AdditionalPressureOffset encoder increments,
// plus the thickness correction, without limits. Runs on the presser-foot pressure thread.
#pragma once

#include "presser_foot/PCS/CBasePressureSetting.h"
#include "presser_foot/PCS/TStrategyConfig.h"

#include <memory>

namespace PCS
{

class CPCSPressureSettingStratFloating : public CBasePressureSetting
{
public:
    static constexpr const char* className = "PCS_CPCSPressureSettingStratFloating";

    class CStrategyConfig : public TStrategyConfig<CBasePressureSetting::CBaseConfig>
    {
    public:
        using TStrategyConfig::TStrategyConfig;
        void serializeAttributes(SERI::ISerContext& context) override;

        // In position-encoder increments.
        float additionalPressureOffset = 2.0f;
    };

    class CStrategyImpl : public CBasePressureSetting::CBaseStrategy
    {
    public:
        explicit CStrategyImpl(const CStrategyConfig* config) : m_config(config) {}
        void limitRequired() override;
        void applyBase() override;
        const CStrategyConfig& getConfig() const { return *m_config; }

    protected:
        const CBaseConfig& getBaseConfig() const override { return m_config->getBaseConfig(); }

    private:
        const CStrategyConfig* m_config;
    };

    CPCSPressureSettingStratFloating();
    ~CPCSPressureSettingStratFloating() override;

    static void registerStrategy();

    const char* getName() const override { return className; }
    const char* getStrategyName() const override { return "Floating"; }
    CStrategyConfig& getStrategyConfig() { return *m_strategyConfig; }

private:
    std::unique_ptr<CStrategyConfig> m_strategyConfig;
    std::unique_ptr<CStrategyImpl> m_strategyImpl;
};

} // namespace PCS
