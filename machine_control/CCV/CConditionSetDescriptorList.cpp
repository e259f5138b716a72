/*
 * Reads named condition sets through the serialisation context and resolves their item names to
 * enum values. The list passes itself as the factory for its map elements. Names that are no item
 * are skipped without a trace when items are resolved; validate is where they are reported.
 */
#include "machine_control/CCV/CConditionSetDescriptorList.h"

#include "machine_control/CCV/CCVTraceZone.h"
#include "serialisation/SERI/Declare.h"

namespace CCV
{

void CConditionSetDescriptorList::CConditionSetDescriptor::serializeAttributes(
    SERI::ISerContext& context)
{
    SERI::declare(context, "Conditions", m_conditions);
    // Items resolved from the earlier names must not outlive them.
    m_items.clear();
}

const std::vector<CCVI::ECCVConditionItem>&
CConditionSetDescriptorList::CConditionSetDescriptor::getConditionItems()
{
    // An empty list doubles as "not yet resolved", so a set without any known name is searched
    // again at each call.
    if (m_items.empty())
    {
        for (const std::string& name : m_conditions)
        {
            const CCVI::ECCVConditionItem item = CCVI::conditionItemFromName(name);
            if (item != CCVI::UNDEFINED)
                m_items.push_back(item);
        }
    }
    return m_items;
}

void CConditionSetDescriptorList::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "ConditionSets", m_sets, this);
}

SERI::IComplexType* CConditionSetDescriptorList::create(const std::string& className)
{
    if (className != CConditionSetDescriptor::CLASS_NAME)
    {
        traceError(std::string(CLASS_NAME) + ": element of class \"" + className +
                   "\" is no ConditionSet and is left out");
        return nullptr;
    }
    return new CConditionSetDescriptor();
}

bool CConditionSetDescriptorList::validate() const
{
    bool valid = true;
    for (const auto& [setName, descriptor] : m_sets)
    {
        for (const std::string& name : descriptor->getConditions())
        {
            if (CCVI::conditionItemFromName(name) == CCVI::UNDEFINED)
            {
                traceError(std::string(CLASS_NAME) + ": set \"" + setName +
                           "\" names the unknown condition item \"" + name + "\"");
                // There is no early return, so one pass traces every unknown name in all sets.
                valid = false;
            }
        }
    }
    return valid;
}

CConditionSetDescriptorList::CConditionSetDescriptor*
CConditionSetDescriptorList::findConditionSet(const std::string& name) const
{
    const auto found = m_sets.find(name);
    return found != m_sets.end() ? found->second.get() : nullptr;
}

} // namespace CCV
