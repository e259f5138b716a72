// An acceleration from MaxStepUs towards MinStepUs per step, a cruise at MinStepUs when that
// speed is reached, and the mirrored deceleration, computed step by step in fixed point (8
// fractional bits). At the ends of the cruise the two strategies named
// StrategyNameAfterAcceleration and StrategyNameBeforeDecceleration run (typically switching
// current tables or step divisors); names that bind nothing are skipped. The ramp makes exactly
// the steps asked for, also when the top speed is reached at the first step.
#pragma once

#include "io/IOPI/IStepperRampStrategy.h"

namespace IOPI
{

class CStepperRampStrategyCalculatedRamp : public IStepperRampStrategy
{
public:
    static constexpr const char* className = "CStepperRampStrategyCalculatedRamp";
    static constexpr int32_t MAX_BLOCK_REPEATS = 255;

    const char* getName() const override { return className; }
    void serializeAttributes(SERI::ISerContext& context) override;
    void calculate(int32_t& steps, int32_t& time, IStepperRampCB* callback) override;
    int32_t getStepCount() override { return 1; }
    void resolveReferences(IStepperRampStrategy* root) override;
    void getLinks(std::vector<IStepperRampStrategy*>& links) override;
    void unbindReferences() override;

    void setSpeeds(uint16_t maxStepUs, uint16_t minStepUs);
    void setStrategyNames(const std::string& afterAcceleration,
                          const std::string& beforeDeceleration);

private:
    static void runBound(IStepperRampStrategy* strategy, IStepperRampCB* callback);

    uint16_t m_minStepUs = 1;
    uint16_t m_maxStepUs = 1;
    std::string m_nameAfterAcceleration;
    std::string m_nameBeforeDeceleration;
    IStepperRampStrategyPtr m_afterAcceleration;
    IStepperRampStrategyPtr m_beforeDeceleration;
};

} // namespace IOPI
