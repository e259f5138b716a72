// Chooses between two strategies by the distance: moves of up to StepRange steps run the lower
// strategy, longer ones the upper. Both children must be present (checked when read).
#pragma once

#include "io/IOPI/IStepperRampStrategy.h"

namespace IOPI
{

class CStepperRampStrategyStepRange : public IStepperRampStrategy
{
public:
    static constexpr const char* className = "CStepperRampStrategyStepRange";

    const char* getName() const override { return className; }
    void serializeAttributes(SERI::ISerContext& context) override;
    void calculate(int32_t& steps, int32_t& time, IStepperRampCB* callback) override;
    // The smaller of the two children's counts.
    int32_t getStepCount() override;
    void resolveReferences(IStepperRampStrategy* root) override;
    IStepperRampStrategyPtr findByName(const std::string& name) override;
    void getLinks(std::vector<IStepperRampStrategy*>& links) override;
    void unbindReferences() override;
    std::string checkAttributes() override;

    void setStepRange(int32_t range) { m_stepRange = range; }
    void setChildren(IStepperRampStrategyPtr lowerEqual, IStepperRampStrategyPtr upper);

private:
    int32_t m_stepRange = 0;
    IStepperRampStrategyPtr m_lowerEqual;
    IStepperRampStrategyPtr m_upper;
};

} // namespace IOPI
