// Installs a coil-current table of the strategy's own under TableIdx at the sink; makes no
// steps. The table is played with 16 or 32 entries and the sink has 20 table slots: other
// sizes or an index above 19 are refused when the tree is read.
#pragma once

#include "io/IOPI/IStepperRampStrategy.h"

#include <vector>

namespace IOPI
{

class CStepperRampStrategySetCurrentTable : public IStepperRampStrategy
{
public:
    static constexpr const char* className = "CStepperRampStrategySetCurrentTable";
    static constexpr uint16_t MAX_TABLE_INDEX = 19;

    const char* getName() const override { return className; }
    void serializeAttributes(SERI::ISerContext& context) override;
    void calculate(int32_t& steps, int32_t& time, IStepperRampCB* callback) override;
    int32_t getStepCount() override { return 0; }
    std::string checkAttributes() override;

    void setTable(uint16_t index, std::vector<int32_t> table);
    const std::vector<int32_t>& getTable() const { return m_table; }

private:
    uint16_t m_tableIdx = 0;
    std::vector<int32_t> m_table;
};

// Why a table index or table size cannot be played, or empty.
std::string checkCurrentTable(uint16_t index, size_t size);

} // namespace IOPI
