// Stands for another strategy of the tree, named RealStrategyName: its calculation and step
// count are the target's. The target is bound when the tree's root has been read; a name that
// binds nothing is refused with the tree.
#pragma once

#include "io/IOPI/IStepperRampStrategy.h"

namespace IOPI
{

class CStepperRampStrategyProxy : public IStepperRampStrategy
{
public:
    static constexpr const char* className = "CStepperRampStrategyProxy";

    const char* getName() const override { return className; }
    void serializeAttributes(SERI::ISerContext& context) override;
    // Without a target both are broken invariants.
    void calculate(int32_t& steps, int32_t& time, IStepperRampCB* callback) override;
    int32_t getStepCount() override;
    void resolveReferences(IStepperRampStrategy* root) override;
    void getLinks(std::vector<IStepperRampStrategy*>& links) override
    {
        links.push_back(m_target.get());
    }
    void unbindReferences() override { m_target.reset(); }
    std::string checkAttributes() override;

    void setRealStrategyName(const std::string& name) { m_realStrategyName = name; }
    IStepperRampStrategy* getTarget() const { return m_target.get(); }

private:
    std::string m_realStrategyName;
    IStepperRampStrategyPtr m_target;
};

} // namespace IOPI
