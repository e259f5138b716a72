// The "Floating" pressure-setting strategy: a fixed spring force whatever the nominal
// pressure, the spring's preload plus its rate over AdditionalPressureOffset encoder increments,
// plus the thickness correction, without limits. Runs on the presser-foot pressure thread.
#pragma once

#include "presser_foot/PCS/CBasePressureSetting.h"
#include "presser_foot/PCS/CStrategyRegistry.h"
#include "presser_foot/PCS/TStrategyConfig.h"
#include "presser_foot/PCS/TStrategyVariant.h"

namespace PCS
{

class CPressureSettingFloatingConfig : public TStrategyConfig<CBasePressureSetting::CBaseConfig>
{
public:
    using TStrategyConfig::TStrategyConfig;
    void serializeAttributes(SERI::ISerContext& context) override;

    // In position-encoder increments.
    float additionalPressureOffset = 2.0f;
};

class CPressureSettingFloatingImpl : public TPressureSettingImpl<CPressureSettingFloatingConfig>
{
public:
    using TPressureSettingImpl::TPressureSettingImpl;
    void limitRequired() override;
    void applyBase() override;
};

class CPCSPressureSettingStratFloating
    : public TStrategyVariant<CBasePressureSetting, CPressureSettingFloatingConfig,
                              CPressureSettingFloatingImpl>
{
public:
    static constexpr const char* className = "PCS_CPCSPressureSettingStratFloating";

    CPCSPressureSettingStratFloating()
        : TStrategyVariant("PCS_CPCSPressureSettingStratFloating_CStrategyConfig")
    {
    }

    static void registerStrategy()
    {
        CStrategyRegistry::registerVariant<CPCSPressureSettingStratFloating>();
    }

    const char* getName() const override { return className; }
    const char* getStrategyName() const override { return "Floating"; }
};

} // namespace PCS
