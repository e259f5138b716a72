// The "Regulation" pressure controller: as "Floating" with gains of its own and an
// integration band of 0.099 mm, within which deviations do not integrate (they reset the
// integral). Runs on the presser-foot pressure thread.
#pragma once

#include "presser_foot/PCS/CBasePressureController.h"
#include "presser_foot/PCS/CPressureControllerPid.h"
#include "presser_foot/PCS/CStrategyRegistry.h"
#include "presser_foot/PCS/TStrategyConfig.h"
#include "presser_foot/PCS/TStrategyVariant.h"

namespace PCS
{

class CPressureControllerRegulationConfig
    : public TStrategyConfig<CBasePressureController::CBaseConfig>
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

class CPressureControllerRegulationImpl
    : public TStrategyImpl<CPressureControllerPid, CPressureControllerRegulationConfig>
{
public:
    using TStrategyImpl::TStrategyImpl;
    float compute(float deviationDistance, int32_t elapsedUs) override;
};

class CPCSPressureControllerStratRegulation
    : public TStrategyVariant<CBasePressureController, CPressureControllerRegulationConfig,
                              CPressureControllerRegulationImpl>
{
public:
    static constexpr const char* className = "PCS_CPCSPressureControllerStratRegulation";

    CPCSPressureControllerStratRegulation()
        : TStrategyVariant("PCS_CPCSPressureControllerStratRegulation_CStrategyConfig")
    {
    }

    static void registerStrategy()
    {
        CStrategyRegistry::registerVariant<CPCSPressureControllerStratRegulation>();
    }

    const char* getName() const override { return className; }
    const char* getStrategyName() const override { return "Regulation"; }
};

} // namespace PCS
