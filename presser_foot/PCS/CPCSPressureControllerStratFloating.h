// The "Floating" pressure controller: proportional, integral and derivative terms with
// anti-wind-up, the output limited to DefActuatorLimit and a dead zone. Runs on the presser-foot
// pressure thread.
#pragma once

#include "presser_foot/PCS/CBasePressureController.h"
#include "presser_foot/PCS/CPressureControllerPid.h"
#include "presser_foot/PCS/CStrategyRegistry.h"
#include "presser_foot/PCS/TStrategyConfig.h"
#include "presser_foot/PCS/TStrategyVariant.h"

namespace PCS
{

class CPressureControllerFloatingConfig
    : public TStrategyConfig<CBasePressureController::CBaseConfig>
{
public:
    using TStrategyConfig::TStrategyConfig;
    void serializeAttributes(SERI::ISerContext& context) override;

    // Multiplies the deviation's rate of change: a change of 0.1 within 10 ms adds 0.022 * 0.1 /
    // 0.01 = 0.22 to the output.
    float controllerDValue = 0.022f;
    // Works per second: a deviation held at 0.5 for one second adds 0.011 * 0.5 = 0.0055 to the
    // integral.
    float controllerIValue = 0.011f;
    float controllerPValue = 0.77f;
    // Compared with the deviation, not with the integral, which has no bound of its own.
    float defAntiWindUpLevelI = 0.99f;
    // Applied to the sum of all three terms. With the proportional term alone, deviations below
    // about 0.129 (0.099 / 0.77) give 0.
    float defDeadZoneP = 0.099f;
};

// Inherits the integral, the last deviation and reset from the shared base, so compute only has to
// choose the terms.
class CPressureControllerFloatingImpl
    : public TStrategyImpl<CPressureControllerPid, CPressureControllerFloatingConfig>
{
public:
    using TStrategyImpl::TStrategyImpl;
    float compute(float deviationDistance, int32_t elapsedUs) override;
};

class CPCSPressureControllerStratFloating
    : public TStrategyVariant<CBasePressureController, CPressureControllerFloatingConfig,
                              CPressureControllerFloatingImpl>
{
public:
    static constexpr const char* className = "PCS_CPCSPressureControllerStratFloating";

    CPCSPressureControllerStratFloating()
        : TStrategyVariant("PCS_CPCSPressureControllerStratFloating_CStrategyConfig")
    {
    }

    static void registerStrategy()
    {
        CStrategyRegistry::registerVariant<CPCSPressureControllerStratFloating>();
    }

    const char* getName() const override { return className; }
    const char* getStrategyName() const override { return "Floating"; }
};

} // namespace PCS
