/*
 * Runs a list of children in order and shares the distance among them by the step counts they
 * report. The sum of those counts is cached, and each change of the list made here sets it back to
 * 0, meaning not computed. Searching, resolving and unbinding recurse through the children.
 */
#include "io/IOPI/CStepperRampStrategyWithChildren.h"

#include "serialisation/SERI/Declare.h"

namespace IOPI
{

void CStepperRampStrategyWithChildren::serializeAttributes(SERI::ISerContext& context)
{
    IStepperRampStrategy::serializeAttributes(context);
    // Only reading replaces the list; writing leaves the sum valid.
    if (isReading())
        m_countSum = 0;
    SERI::declare(context, "Strategies", m_strategies);
}

void CStepperRampStrategyWithChildren::addChild(IStepperRampStrategyPtr child)
{
    m_strategies.push_back(child);
    m_countSum = 0;
}

void CStepperRampStrategyWithChildren::clearChildren()
{
    m_strategies.clear();
    m_countSum = 0;
}

int32_t CStepperRampStrategyWithChildren::getChildrenStepCount()
{
    if (m_countSum == 0)
    {
        int64_t sum = 0;
        for (const IStepperRampStrategyPtr& child : m_strategies)
            sum += child->getStepCount();
        // Added up in 64 bits and capped, so that large counts cannot wrap to a negative
        // reservation.
        m_countSum = static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX));
    }
    return m_countSum;
}

int32_t CStepperRampStrategyWithChildren::getStepCount()
{
    return getChildrenStepCount();
}

void CStepperRampStrategyWithChildren::calculateChildren(int32_t& steps, int32_t& time,
                                                         IStepperRampCB* callback)
{
    // All reservations are taken off first, and each child gets its own back just before it runs.
    // With counts 10, 0 and 20 and 100 steps, 70 remain: the first child sees 80 and takes 10, the
    // second sees 70 and may take them all, the third sees 20.
    steps -= getChildrenStepCount();
    for (const IStepperRampStrategyPtr& child : m_strategies)
    {
        steps += child->getStepCount();
        child->calculate(steps, time, callback);
    }
}

void CStepperRampStrategyWithChildren::calculate(int32_t& steps, int32_t& time,
                                                 IStepperRampCB* callback)
{
    // A single pass; the repeating subclass overrides this and calls calculateChildren several
    // times.
    calculateChildren(steps, time, callback);
}

void CStepperRampStrategyWithChildren::resolveReferences(IStepperRampStrategy* root)
{
    for (const IStepperRampStrategyPtr& child : m_strategies)
        child->resolveReferences(root);
}

IStepperRampStrategyPtr CStepperRampStrategyWithChildren::findByName(const std::string& name)
{
    IStepperRampStrategyPtr found = IStepperRampStrategy::findByName(name);
    // Depth first in list order, ending at the first match, so a later duplicate name is not
    // reached.
    for (auto it = m_strategies.begin(); found.isNull() && it != m_strategies.end(); ++it)
        found = (*it)->findByName(name);
    return found;
}

void CStepperRampStrategyWithChildren::getLinks(std::vector<IStepperRampStrategy*>& links)
{
    // Direct children only; deeper links come from asking each child.
    for (const IStepperRampStrategyPtr& child : m_strategies)
        links.push_back(child.get());
}

void CStepperRampStrategyWithChildren::unbindReferences()
{
    for (const IStepperRampStrategyPtr& child : m_strategies)
        child->unbindReferences();
}

} // namespace IOPI
