// The "Regulation" pressure-setting strategy: the nominal pressure plus the thickness
// correction, not below the spring's preload and not above PressureMax. The speed correction's
// two constants are kept with the configuration; no calculation uses them. Runs on the
// presser-foot pressure thread.
#pragma once

#include "presser_foot/PCS/CBasePressureSetting.h"
#include "presser_foot/PCS/CStrategyRegistry.h"
#include "presser_foot/PCS/TStrategyConfig.h"
#include "presser_foot/PCS/TStrategyVariant.h"

namespace PCS
{

class CPressureSettingRegulationConfig : public TStrategyConfig<CBasePressureSetting::CBaseConfig>
{
public:
    using TStrategyConfig::TStrategyConfig;
    void serializeAttributes(SERI::ISerContext& context) override;

    float speedCorrFactor = 0.006f;
    float speedCorrMinSpeedr = 500.0f;
};

class CPressureSettingRegulationImpl : public TPressureSettingImpl<CPressureSettingRegulationConfig>
{
public:
    using TPressureSettingImpl::TPressureSettingImpl;
    void limitRequired() override;
    void applyBase() override;
};

class CPCSPressureSettingStratRegulation
    : public TStrategyVariant<CBasePressureSetting, CPressureSettingRegulationConfig,
                              CPressureSettingRegulationImpl>
{
public:
    static constexpr const char* className = "PCS_CPCSPressureSettingStratRegulation";

    CPCSPressureSettingStratRegulation()
        : TStrategyVariant("PCS_CPCSPressureSettingStratRegulation_CStrategyConfig")
    {
    }

    static void registerStrategy()
    {
        CStrategyRegistry::registerVariant<CPCSPressureSettingStratRegulation>();
    }

    const char* getName() const override { return className; }
    const char* getStrategyName() const override { return "Regulation"; }
};

} // namespace PCS
