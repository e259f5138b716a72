// The container base: children, walks over the subtree and the repeat queries.
#include "pattern_model/USP/AAdvancedElement.h"
#include "pattern_model/USP/LinkGeneration.h"

#include "parameters/PARI/EParameterLayer.h"

namespace USP
{

// The child vector receives this element while construction is still running, so it may keep the
// pointer but must not yet rely on overrides of a derived level.
AAdvancedElement::AAdvancedElement(float x, float y, const std::string& title)
    : AElement(x, y), m_children(this), m_title(title)
{
}

// Members go in reverse order; the children vector, last, clears each child's parent link.
AAdvancedElement::~AAdvancedElement() = default;

// Range loops keep the returned temporary alive until they end, so each walk sees the children as
// they were when it began: one added halfway is not visited, one taken out halfway still is.
std::vector<AElementPtr> AAdvancedElement::childList() const
{
    return std::vector<AElementPtr>(m_children.begin(), m_children.end());
}

// Own keys go in first, then those of the children, into the same set. Children are asked with
// true, so the call travels on down through each container; with recursive false no child is
// asked.
void AAdvancedElement::acquireControlInputKeys(PARI::CParameterIdSet& keys, bool recursive)
{
    AElement::acquireControlInputKeys(keys, recursive);
    if (recursive)
    {
        for (const AElementPtr& child : childList())
        {
            child->acquireControlInputKeys(keys, true);
        }
    }
}

void AAdvancedElement::acquireStateOutputKeys(PARI::CParameterIdSet& keys, bool recursive)
{
    AElement::acquireStateOutputKeys(keys, recursive);
    if (recursive)
    {
        for (const AElementPtr& child : childList())
        {
            child->acquireStateOutputKeys(keys, true);
        }
    }
}

// Levels are consecutive type numbers and a child must sit exactly one below its parent, so
// skipping a level is refused just like adding a sibling. The child is read without a null test;
// callers rule out null first.
void AAdvancedElement::checkChildLevel(const AElement* child) const
{
    const int type = child->getType();
    if (type < TYPE_PATTERN || type > TYPE_ACTION || type != getType() + 1)
    {
        unsupported();
    }
}

void AAdvancedElement::addChild(AElement* child)
{
    if (child == nullptr)
    {
        return;
    }
    // Checked before anything is touched, so a refused child keeps its former parent link and the
    // list stays as it was.
    checkChildLevel(child);
    child->setParent(this);
    linksChanged();
    m_children.add(child);
}

// Keeps the order of addChild (null ignored, level check, parent link, list) and differs only in
// where the child lands.
void AAdvancedElement::insertChild(AElement* child, unsigned index)
{
    if (child == nullptr)
    {
        return;
    }
    checkChildLevel(child);
    child->setParent(this);
    linksChanged();
    m_children.insert(child, index);
}

void AAdvancedElement::removeChild(AElement* child)
{
    if (m_children.find(child) != nullptr)
    {
        // The parent link is cleared while the list still holds the child. Taking it out may drop
        // the last reference and delete it, so the pointer must not be used after the remove.
        child->setParent(nullptr);
        linksChanged();
        m_children.remove(child);
    }
}

void AAdvancedElement::clearChildren()
{
    m_children.clear();
}

// Adds nothing for the container itself; the actions arrive depth first, in child order.
void AAdvancedElement::collectActions(CElementVector& actions)
{
    for (const AElementPtr& child : childList())
    {
        child->collectActions(actions);
    }
}

AElement* AAdvancedElement::find(AElement* element)
{
    if (element == this)
    {
        return this;
    }
    return m_children.find(element);
}

bool AAdvancedElement::findElementPointer(const CElementPointer& target, int mode)
{
    bool found = false;
    for (const AElementPtr& child : childList())
    {
        // The call stands left of the || so that each child sees the target even after one has
        // matched. Swapping the operands would skip the remaining children.
        found = child->findElementPointer(target, mode) || found;
    }
    return found;
}

AElement* AAdvancedElement::getChild(int index)
{
    // Without the sign test, -1 would become a huge std::size_t index.
    return index < 0 ? nullptr : m_children.at(static_cast<std::size_t>(index));
}

int AAdvancedElement::updateChildren()
{
    for (const AElementPtr& child : childList())
    {
        child->updateChildren();
    }
    return 0;
}

int AAdvancedElement::getCount(bool recursive)
{
    int count = 1;
    if (recursive)
    {
        for (const AElementPtr& child : childList())
        {
            // Children are asked with false and so count themselves alone: a combination of 3
            // patterns gives 1 + 3 = 4, however many segments lie below.
            count += child->getCount(false);
        }
    }
    return count;
}

void AAdvancedElement::initialize()
{
    initializeOwn();
    for (const AElementPtr& child : childList())
    {
        // Set before the child initialises, so that its own initialize can already look up the
        // tree.
        child->setParent(this);
        linksChanged();
        child->initialize();
    }
}

bool AAdvancedElement::needsRepeat()
{
    return !m_repeatCondition.isNull() && !m_repeatCondition->isDone();
}

bool AAdvancedElement::needsAnotherRepeat()
{
    // A missing scaler, or one that cannot be evaluated, gives scale 0 and thus amount 0. With an
    // end point y of 12 and a scale of 0.5 the condition is asked about 6.
    double scale = 0.0;
    if (m_scalerY.isNull() || !m_scalerY->evaluate(&scale))
    {
        scale = 0.0;
    }
    const double amount = m_endPoint.y * scale;
    return !m_repeatCondition.isNull() && !m_repeatCondition->isPending(amount);
}

// A recursive run takes three passes over the children: all prepare their stitches, then all are
// processed, then all prepare for processing. The first failure ends the run, leaving later
// children and passes undone. This element validates before or after the passes, depending on
// childrenFirst.
bool AAdvancedElement::processScope(bool force, bool recursive, bool childrenFirst)
{
    if (recursive && !childrenFirst && !validate(force))
    {
        return false;
    }
    if (recursive)
    {
        // One copy serves all three passes, so they cover the same children even if processing
        // changes the list.
        const std::vector<AElementPtr> children = childList();
        for (const AElementPtr& child : children)
        {
            if (!child->prepareStitches())
            {
                return false;
            }
        }
        for (const AElementPtr& child : children)
        {
            if (!child->processScope(force, recursive, childrenFirst))
            {
                return false;
            }
        }
        for (const AElementPtr& child : children)
        {
            if (!child->prepareForProcessing())
            {
                return false;
            }
        }
        // Without childrenFirst the validation has already passed at the top and is not repeated.
        return !childrenFirst || validate(force);
    }
    return validate(force);
}

bool AAdvancedElement::reset(bool recursive, bool childrenFirst)
{
    m_controlLinksValid = false;
    m_repeatCondition = nullptr;
    // Failures are counted instead of returned at once, so one child that cannot drop its links
    // does not keep the others from being reset.
    int failures = 0;
    if (recursive && childrenFirst)
    {
        for (const AElementPtr& child : childList())
        {
            failures += child->reset(recursive, childrenFirst) ? 0 : 1;
        }
    }
    failures += removeControlLinks() ? 0 : 1;
    if (recursive && !childrenFirst)
    {
        for (const AElementPtr& child : childList())
        {
            failures += child->reset(recursive, childrenFirst) ? 0 : 1;
        }
    }
    return failures == 0;
}

// Visits the same nodes in the same order as reset. If one of three children fails, the other two
// and this element are still initialised, and the result is false.
bool AAdvancedElement::initializeAllCounters(bool recursive, bool childrenFirst)
{
    int failures = 0;
    if (recursive && childrenFirst)
    {
        for (const AElementPtr& child : childList())
        {
            failures += child->initializeAllCounters(recursive, childrenFirst) ? 0 : 1;
        }
    }
    failures += initializeCounters() ? 0 : 1;
    if (recursive && !childrenFirst)
    {
        for (const AElementPtr& child : childList())
        {
            failures += child->initializeAllCounters(recursive, childrenFirst) ? 0 : 1;
        }
    }
    return failures == 0;
}

void AAdvancedElement::restartRepeatCondition()
{
    if (!m_repeatCondition.isNull())
    {
        m_repeatCondition->restart();
    }
}

bool AAdvancedElement::selectElementPointer(const CElementPointer& target, int mode)
{
    // Starts true, so a container without children reports success.
    bool all = true;
    for (const AElementPtr& child : childList())
    {
        all = child->selectElementPointer(target, mode) && all;
    }
    return all;
}

bool AAdvancedElement::selectAll()
{
    bool all = true;
    for (const AElementPtr& child : childList())
    {
        all = child->selectAll() && all;
    }
    return all;
}

void AAdvancedElement::reverseChildren(bool recursive)
{
    // Only the order within each list changes: A, B, C becomes C, B, A, and a second call with the
    // same argument restores it.
    m_children.reverse();
    if (recursive)
    {
        for (const AElementPtr& child : childList())
        {
            child->reverseChildren(true);
        }
    }
}

void AAdvancedElement::setOwner(IParameterNotifier* owner)
{
    AElement::setOwner(owner);
    for (const AElementPtr& child : childList())
    {
        child->setOwner(owner);
    }
}

void AAdvancedElement::updateRepeatCondition()
{
    // A true answer from update is what triggers releaseOwn; without a condition nothing happens.
    if (!m_repeatCondition.isNull() && m_repeatCondition->update())
    {
        releaseOwn();
    }
}

bool AAdvancedElement::checkChildrenLevelSettings(bool recursive, bool childrenFirst)
{
    for (const AElementPtr& child : childList())
    {
        // Stops at the first child that fails, unlike traceChildrenIfInvalid, which visits all of
        // them. An empty handle counts as a failure.
        if (child.isNull() || !child->checkTree(recursive, childrenFirst))
        {
            return false;
        }
    }
    return true;
}

bool AAdvancedElement::traceChildrenIfInvalid(bool recursive, bool childrenFirst)
{
    bool all = true;
    for (const AElementPtr& child : childList())
    {
        all = child->traceTree(recursive, childrenFirst) && all;
    }
    return all;
}

bool AAdvancedElement::getStateOutputFlag(int id)
{
    IOperandPtr output;
    getEffectiveStateOutputOperand(output, id);
    if (output.isNull())
    {
        // A missing output reads as true, so callers cannot tell it from one that is switched on.
        return true;
    }
    PARI::CParameterHandle parameter = output->getParameter();
    if (!PARI::CParameter::hasValue(parameter, PARI::TEMP, true))
    {
        return true;
    }
    return parameter->getValue(PARI::TEMP, true)->getBool();
}

} // namespace USP
