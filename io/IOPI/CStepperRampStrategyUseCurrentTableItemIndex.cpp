/*
 * Hands the callback an item index for the current table and leaves steps and time unchanged.
 */
#include "io/IOPI/CStepperRampStrategyUseCurrentTableItemIndex.h"

#include "serialisation/SERI/Declare.h"

namespace IOPI
{

void CStepperRampStrategyUseCurrentTableItemIndex::serializeAttributes(SERI::ISerContext& context)
{
    IStepperRampStrategy::serializeAttributes(context);
    SERI::declare(context, "ItemIdx", m_itemIdx);
}

void CStepperRampStrategyUseCurrentTableItemIndex::calculate(int32_t&, int32_t&,
                                                             IStepperRampCB* callback)
{
    // The callback gets the address of the member, not its value.
    if (callback != nullptr)
        callback->useCurrentTableItem(&m_itemIdx);
}

// Items count from 0, so 31 is the last of 32; the index is unsigned and needs no lower check.
std::string CStepperRampStrategyUseCurrentTableItemIndex::checkAttributes()
{
    // Tables hold at most 32 items.
    if (m_itemIdx > 31)
        return "ItemIdx " + std::to_string(m_itemIdx) + " above 31";
    return {};
}

} // namespace IOPI
