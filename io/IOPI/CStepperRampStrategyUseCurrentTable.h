// Makes the sink's following steps use the current table under TableIdx (in a block of its
// own, sent straight to the sink). An index above 19 is refused with the tree.
#pragma once

#include "io/IOPI/IStepperRampStrategy.h"

namespace IOPI
{

class CStepperRampStrategyUseCurrentTable : public IStepperRampStrategy
{
public:
    static constexpr const char* className = "CStepperRampStrategyUseCurrentTable";

    const char* getName() const override { return className; }
    void serializeAttributes(SERI::ISerContext& context) override;
    void calculate(int32_t& steps, int32_t& time, IStepperRampCB* callback) override;
    int32_t getStepCount() override { return 0; }
    std::string checkAttributes() override;

    void setTableIdx(uint16_t index) { m_tableIdx = index; }

private:
    uint16_t m_tableIdx = 0;
};

} // namespace IOPI
