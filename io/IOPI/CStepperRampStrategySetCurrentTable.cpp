/*
 * Keeps a table given by file or by setTable and passes it to the callback when the strategy runs.
 * The check of index and size is a free function, shared with the strategy that calculates its
 * table.
 */
#include "io/IOPI/CStepperRampStrategySetCurrentTable.h"

#include "serialisation/SERI/Declare.h"

namespace IOPI
{

std::string checkCurrentTable(uint16_t index, size_t size)
{
    // The index is tested first, so only its message is returned when both are wrong; 19 passes,
    // 20 does not.
    if (index > CStepperRampStrategySetCurrentTable::MAX_TABLE_INDEX)
        return "TableIdx " + std::to_string(index) + " above " +
               std::to_string(CStepperRampStrategySetCurrentTable::MAX_TABLE_INDEX);
    if (size != 16 && size != 32)
        return "Table of " + std::to_string(size) + " entries, not 16 or 32";
    return {};
}

void CStepperRampStrategySetCurrentTable::serializeAttributes(SERI::ISerContext& context)
{
    IStepperRampStrategy::serializeAttributes(context);
    SERI::declare(context, "TableIdx", m_tableIdx);
    SERI::declare(context, "Table", m_table);
}

void CStepperRampStrategySetCurrentTable::setTable(uint16_t index, std::vector<int32_t> table)
{
    m_tableIdx = index;
    m_table = std::move(table);
}

void CStepperRampStrategySetCurrentTable::calculate(int32_t&, int32_t&, IStepperRampCB* callback)
{
    // The call passes no entry count, only the data, the index and this strategy.
    if (callback != nullptr)
        callback->setCurrentTable(m_table.data(), m_tableIdx, this);
}

std::string CStepperRampStrategySetCurrentTable::checkAttributes()
{
    // A table that was never set has size 0 and is refused.
    return checkCurrentTable(m_tableIdx, m_table.size());
}

} // namespace IOPI
