/*
 * Sends the callback a single table selection, enclosed in a block that runs once. It uses
 * beginBlock and endBlock, not the enterBlock and leaveBlock of the ramps.
 */
#include "io/IOPI/CStepperRampStrategyUseCurrentTable.h"

#include "io/IOPI/CStepperRampStrategySetCurrentTable.h"
#include "serialisation/SERI/Declare.h"

namespace IOPI
{

void CStepperRampStrategyUseCurrentTable::serializeAttributes(SERI::ISerContext& context)
{
    IStepperRampStrategy::serializeAttributes(context);
    SERI::declare(context, "TableIdx", m_tableIdx);
}

void CStepperRampStrategyUseCurrentTable::calculate(int32_t&, int32_t&, IStepperRampCB* callback)
{
    // A dry run has no effect, as selecting a table costs neither steps nor time.
    if (callback == nullptr)
        return;
    callback->beginBlock(1);
    callback->useCurrentTable(m_tableIdx);
    callback->endBlock();
}

std::string CStepperRampStrategyUseCurrentTable::checkAttributes()
{
    // The limit is shared with the strategy that installs tables, so both accept the same slots, 0
    // to 19.
    if (m_tableIdx > CStepperRampStrategySetCurrentTable::MAX_TABLE_INDEX)
        return "TableIdx " + std::to_string(m_tableIdx) + " above " +
               std::to_string(CStepperRampStrategySetCurrentTable::MAX_TABLE_INDEX);
    return {};
}

} // namespace IOPI
