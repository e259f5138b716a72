// The "Constant" pressure controller: a proportional term with a dead zone, no output
// limit and no history. Runs on the presser-foot pressure thread.
#pragma once

#include "presser_foot/PCS/CBasePressureController.h"
#include "presser_foot/PCS/CStrategyRegistry.h"
#include "presser_foot/PCS/TStrategyConfig.h"
#include "presser_foot/PCS/TStrategyVariant.h"

namespace PCS
{

// The implementation reads both values through m_config at each compute, so nothing derived from
// them has to be refreshed.
class CPressureControllerConstantConfig
    : public TStrategyConfig<CBasePressureController::CBaseConfig>
{
public:
    using TStrategyConfig::TStrategyConfig;
    void serializeAttributes(SERI::ISerContext& context) override;

    float controllerPValue = 0.1f;
    // Compared with the product, so the gain decides how large a deviation it hides: about 0.99 at
    // a gain of 0.1, but only 0.495 at 0.2.
    float defDeadZoneP = 0.099f;
};

// Derives from the plain base strategy instead of CPressureControllerPid, as it has no integral or
// last deviation to keep.
class CPressureControllerConstantImpl : public TStrategyImpl<CBasePressureController::CBaseStrategy,
                                                             CPressureControllerConstantConfig>
{
public:
    using TStrategyImpl::TStrategyImpl;
    // The elapsed time does not enter the result: with an unchanged configuration, equal
    // deviations give equal outputs.
    float compute(float deviationDistance, int32_t elapsedUs) override;
    // Nothing carries over between calls, so there is nothing to clear.
    void reset() override {}
};

class CPCSPressureControllerStratConstant
    : public TStrategyVariant<CBasePressureController, CPressureControllerConstantConfig,
                              CPressureControllerConstantImpl>
{
public:
    static constexpr const char* className = "PCS_CPCSPressureControllerStratConstant";

    CPCSPressureControllerStratConstant()
        : TStrategyVariant("PCS_CPCSPressureControllerStratConstant_CStrategyConfig")
    {
    }

    static void registerStrategy()
    {
        CStrategyRegistry::registerVariant<CPCSPressureControllerStratConstant>();
    }

    const char* getName() const override { return className; }
    const char* getStrategyName() const override { return "Constant"; }
};

} // namespace PCS
