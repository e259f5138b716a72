/*
 * Holds two child strategies and passes a calculation on to one of them, depending on the steps it
 * is given. The tree operations (resolving, searching, unbinding) go to both children and accept a
 * missing one, while calculate and getStepCount need both. checkAttributes establishes that
 * condition after reading.
 */
#include "io/IOPI/CStepperRampStrategyStepRange.h"

#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>

namespace IOPI
{

namespace
{
// A strategy object attribute: read into a fresh object held by the pointer, written from it.
void declareChild(SERI::ISerContext& context, const char* name, IStepperRampStrategyPtr& child,
                  bool reading)
{
    // When reading, the pointer starts as null and the context fills it through its address; an
    // attribute that brings no object therefore leaves the child null, which checkAttributes
    // reports.
    IStepperRampStrategy* raw = reading ? nullptr : child.get();
    SERI::CComplexAttribute attribute(name, &raw, &SERI::CGlobalFactory::getInstance());
    context.serialize(attribute);
    // Only after serialize does raw hold the object read; when writing, the child stays as it is.
    if (reading)
        child = raw;
}
} // namespace

void CStepperRampStrategyStepRange::serializeAttributes(SERI::ISerContext& context)
{
    IStepperRampStrategy::serializeAttributes(context);
    SERI::declare(context, "StepRange", m_stepRange);
    declareChild(context, "StrategyLowerEqualStepRange", m_lowerEqual, isReading());
    declareChild(context, "StrategyUpperStepRange", m_upper, isReading());
}

void CStepperRampStrategyStepRange::setChildren(IStepperRampStrategyPtr lowerEqual,
                                                IStepperRampStrategyPtr upper)
{
    m_lowerEqual = lowerEqual;
    m_upper = upper;
}

void CStepperRampStrategyStepRange::calculate(int32_t& steps, int32_t& time,
                                              IStepperRampCB* callback)
{
    TCSI_ASSERT_TEXT(!m_lowerEqual.isNull() && !m_upper.isNull(),
                     "step range strategy without both children");
    // With a range of 100, 100 steps run the lower child and 101 the upper. Below a parent with
    // children, steps is the share that the siblings do not reserve, not the whole move. The
    // chosen child updates steps and time directly.
    if (m_stepRange < steps)
        m_upper->calculate(steps, time, callback);
    else
        m_lowerEqual->calculate(steps, time, callback);
}

int32_t CStepperRampStrategyStepRange::getStepCount()
{
    TCSI_ASSERT_TEXT(!m_lowerEqual.isNull() && !m_upper.isNull(),
                     "step range strategy without both children");
    // The distance is not known here, so the choice is still open and the smaller count is
    // reserved: 40 and 100 give 40. If one child counts 0 and the other more, the result is 0 and
    // the strategy acts as a filler.
    return std::min(m_lowerEqual->getStepCount(), m_upper->getStepCount());
}

void CStepperRampStrategyStepRange::resolveReferences(IStepperRampStrategy* root)
{
    for (IStepperRampStrategyPtr* child : {&m_lowerEqual, &m_upper})
    {
        // The same root goes down unchanged, so a proxy at any depth is given the whole tree to
        // search.
        if (!child->isNull())
            (*child)->resolveReferences(root);
    }
}

IStepperRampStrategyPtr CStepperRampStrategyStepRange::findByName(const std::string& name)
{
    // This strategy's own name comes first, then the lower child's subtree, then the upper's; with
    // duplicate names the first match in that order wins.
    IStepperRampStrategyPtr found = IStepperRampStrategy::findByName(name);
    for (IStepperRampStrategyPtr* child : {&m_lowerEqual, &m_upper})
    {
        if (found.isNull() && !child->isNull())
            found = (*child)->findByName(name);
    }
    return found;
}

void CStepperRampStrategyStepRange::getLinks(std::vector<IStepperRampStrategy*>& links)
{
    // Both slots are reported even when null, so the caller must expect null entries.
    links.push_back(m_lowerEqual.get());
    links.push_back(m_upper.get());
}

void CStepperRampStrategyStepRange::unbindReferences()
{
    for (IStepperRampStrategyPtr* child : {&m_lowerEqual, &m_upper})
    {
        // Passed down so that proxies inside either child drop their targets.
        if (!child->isNull())
            (*child)->unbindReferences();
    }
}

std::string CStepperRampStrategyStepRange::checkAttributes()
{
    if (m_lowerEqual.isNull())
        return "StrategyLowerEqualStepRange missing";
    if (m_upper.isNull())
        return "StrategyUpperStepRange missing";
    return {};
}

} // namespace IOPI
