// The sink's next step takes item ItemIdx of the current table instead of advancing.
#pragma once

#include "io/IOPI/IStepperRampStrategy.h"

namespace IOPI
{

class CStepperRampStrategyUseCurrentTableItemIndex : public IStepperRampStrategy
{
public:
    static constexpr const char* className = "CStepperRampStrategyUseCurrentTableItemIndex";

    const char* getName() const override { return className; }
    void serializeAttributes(SERI::ISerContext& context) override;
    void calculate(int32_t& steps, int32_t& time, IStepperRampCB* callback) override;
    int32_t getStepCount() override { return 0; }
    std::string checkAttributes() override;

    void setItemIdx(uint32_t index) { m_itemIdx = index; }

private:
    uint32_t m_itemIdx = 0;
};

} // namespace IOPI
