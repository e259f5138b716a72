// The base of the strategies that combine children (Strategies, in file order). Its
// calculation gives each child every step that the other children do not reserve for
// themselves, so a child with count 0 fills the distance. The sum of the children's counts is
// computed on first use and kept (a sum of 0 is computed again).
#pragma once

#include "io/IOPI/IStepperRampStrategy.h"

#include <vector>

namespace IOPI
{

class CStepperRampStrategyWithChildren : public IStepperRampStrategy
{
public:
    void serializeAttributes(SERI::ISerContext& context) override;
    void calculate(int32_t& steps, int32_t& time, IStepperRampCB* callback) override;
    int32_t getStepCount() override;
    void resolveReferences(IStepperRampStrategy* root) override;
    IStepperRampStrategyPtr findByName(const std::string& name) override;
    void getLinks(std::vector<IStepperRampStrategy*>& links) override;
    void unbindReferences() override;

    void addChild(IStepperRampStrategyPtr child);
    void clearChildren();
    const std::vector<IStepperRampStrategyPtr>& getChildren() const { return m_strategies; }

protected:
    // The run of all children in order (the calculation of this class).
    void calculateChildren(int32_t& steps, int32_t& time, IStepperRampCB* callback);
    int32_t getChildrenStepCount();

    std::vector<IStepperRampStrategyPtr> m_strategies;

private:
    int32_t m_countSum = 0;
};

} // namespace IOPI
