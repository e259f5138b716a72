// The "Constant" pressure-setting strategy: the nominal pressure plus the thickness
// correction, not above PressureMax; no lower limit (the controller has its own minimum). Runs
// on the presser-foot pressure thread.
#pragma once

#include "presser_foot/PCS/CBasePressureSetting.h"
#include "presser_foot/PCS/CStrategyRegistry.h"
#include "presser_foot/PCS/TStrategyConfig.h"
#include "presser_foot/PCS/TStrategyVariant.h"

namespace PCS
{

class CPressureSettingConstantConfig : public TStrategyConfig<CBasePressureSetting::CBaseConfig>
{
public:
    using TStrategyConfig::TStrategyConfig;
};

class CPressureSettingConstantImpl : public TPressureSettingImpl<CPressureSettingConstantConfig>
{
public:
    using TPressureSettingImpl::TPressureSettingImpl;
    void limitRequired() override;
    void applyBase() override;
};

class CPCSPressureSettingStratConstant
    : public TStrategyVariant<CBasePressureSetting, CPressureSettingConstantConfig,
                              CPressureSettingConstantImpl>
{
public:
    static constexpr const char* className = "PCS_CPCSPressureSettingStratConstant";

    CPCSPressureSettingStratConstant()
        : TStrategyVariant("PCS_CPCSPressureSettingStratConstant_CStrategyConfig")
    {
    }

    static void registerStrategy()
    {
        CStrategyRegistry::registerVariant<CPCSPressureSettingStratConstant>();
    }

    const char* getName() const override { return className; }
    const char* getStrategyName() const override { return "Constant"; }
};

} // namespace PCS
