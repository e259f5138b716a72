// The "Constant" pressure-setting strategy: the nominal pressure plus the thickness
// correction, not above PressureMax; no lower limit (the controller has its own minimum). Runs
// on the presser-foot pressure thread.
#pragma once

#include "presser_foot/PCS/CBasePressureSetting.h"
#include "presser_foot/PCS/TStrategyConfig.h"

#include <memory>

namespace PCS
{

class CPCSPressureSettingStratConstant : public CBasePressureSetting
{
public:
    static constexpr const char* className = "PCS_CPCSPressureSettingStratConstant";

    class CStrategyConfig : public TStrategyConfig<CBasePressureSetting::CBaseConfig>
    {
    public:
        using TStrategyConfig::TStrategyConfig;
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

    CPCSPressureSettingStratConstant();
    ~CPCSPressureSettingStratConstant() override;

    static void registerStrategy();

    const char* getName() const override { return className; }
    const char* getStrategyName() const override { return "Constant"; }
    CStrategyConfig& getStrategyConfig() { return *m_strategyConfig; }

private:
    std::unique_ptr<CStrategyConfig> m_strategyConfig;
    std::unique_ptr<CStrategyImpl> m_strategyImpl;
};

} // namespace PCS
