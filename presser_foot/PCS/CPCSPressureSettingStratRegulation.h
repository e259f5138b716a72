// The "Regulation" pressure-setting strategy: the nominal pressure plus the thickness
// correction, not below the spring's preload and not above PressureMax. The speed correction's
// two constants are kept with the configuration; no calculation uses them. Runs on the
// presser-foot pressure thread.
#pragma once

#include "presser_foot/PCS/CBasePressureSetting.h"
#include "presser_foot/PCS/TStrategyConfig.h"

#include <memory>

namespace PCS
{

class CPCSPressureSettingStratRegulation : public CBasePressureSetting
{
public:
    static constexpr const char* className = "PCS_CPCSPressureSettingStratRegulation";

    class CStrategyConfig : public TStrategyConfig<CBasePressureSetting::CBaseConfig>
    {
    public:
        using TStrategyConfig::TStrategyConfig;
        void serializeAttributes(SERI::ISerContext& context) override;

        float speedCorrFactor = 0.006f;
        float speedCorrMinSpeedr = 500.0f;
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

    CPCSPressureSettingStratRegulation();
    ~CPCSPressureSettingStratRegulation() override;

    static void registerStrategy();

    const char* getName() const override { return className; }
    const char* getStrategyName() const override { return "Regulation"; }
    CStrategyConfig& getStrategyConfig() { return *m_strategyConfig; }

private:
    std::unique_ptr<CStrategyConfig> m_strategyConfig;
    std::unique_ptr<CStrategyImpl> m_strategyImpl;
};

} // namespace PCS
