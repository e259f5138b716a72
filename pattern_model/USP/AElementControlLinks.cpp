// Control links of an element: the control-input and state-output links keyed by parameter
// id, the scope sets the processor derives its enter, exit and change keys from, the scale
// ranges from the step limits, the machine and sewable range checks, and the narrowing of
// property limits.
#include "pattern_model/USP/AElement.h"

#include "parameters/PARI/CRwParamSet.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/CControlLink.h"
#include "pattern_model/USP/IErrorHandler.h"
#include "pattern_model/USP/LinkGeneration.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace USP
{

namespace detail
{
// Grows by one with each linksChanged call and wraps to 0 after 4294967295, so a remembered value
// can be tested for equality but not for order.
std::atomic<uint32_t> g_linkGeneration{0};
}

void linksChanged()
{
    // One atomic step, so the counter may be read from another thread without a lock although the
    // element tree itself has none.
    detail::g_linkGeneration.fetch_add(1, std::memory_order_acq_rel);
}

namespace
{

// Removes every entry of the id and leaves the order of the rest as it was; an id that isn't in
// the list changes nothing.
void eraseId(AElement::LinkVector& links, int id)
{
    std::erase_if(links, [id](const AElement::LinkEntry& entry) { return entry.first == id; });
}

// The result is a handle on the first entry of the id. The two link lists hold at most one entry
// per id when filled through the add methods, because these erase the id before they append.
void findLink(const AElement::LinkVector& links, IOperandPtr& out, int id)
{
    for (const AElement::LinkEntry& entry : links)
    {
        if (entry.first == id)
        {
            out = entry.second;
            return;
        }
    }
    // Overwrites whatever the caller passed in, so a miss can't be mistaken for a link left over
    // from an earlier lookup.
    out = nullptr;
}

// The effective minimum and maximum of a link's parameter as doubles; false without them.
bool linkLimits(const IOperandPtr& link, double& min, double& max)
{
    if (link.isNull())
    {
        return false;
    }
    PARI::CParameterHandle parameter = link->getParameter();
    if (parameter.isNull())
    {
        return false;
    }
    // Each limit is written separately: a parameter with a maximum but no minimum still gives true
    // and leaves min as the caller set it. Callers that need a defined value for a missing limit
    // must preset it.
    if (const PARI::CVariant* low = parameter->getMin())
    {
        min = low->getDouble();
    }
    if (const PARI::CVariant* high = parameter->getMax())
    {
        max = high->getDouble();
    }
    return true;
}

} // namespace

// Adds to the set without clearing it, so keys of several elements can be gathered in one set. At
// this level the recursive flag has no effect.
void AElement::acquireControlInputKeys(PARI::CParameterIdSet& keys, bool)
{
    for (const LinkEntry& entry : m_controlInputLinks)
    {
        keys.insert(entry.first);
    }
}

void AElement::acquireStateOutputKeys(PARI::CParameterIdSet& keys, bool)
{
    for (const LinkEntry& entry : m_stateOutputLinks)
    {
        keys.insert(entry.first);
    }
}

// Keeps at most one link per id: a valid new link replaces the old one and goes to the end of the
// list. A null link or one of another operation type is ignored, and then the old link stays and
// the generation doesn't move.
void AElement::addControlLink(int id, IOperandPtr link)
{
    if (link.isNull() || link->getOperationType() != OT_CONTROL_LINK)
    {
        return;
    }
    eraseId(m_controlInputLinks, id);
    m_controlInputLinks.emplace_back(id, std::move(link));
    linksChanged();
}

// Follows the same rules as addControlLink but on the state-output list, so one id may have a link
// in both lists at once.
void AElement::addStateOutputLink(int id, IOperandPtr link)
{
    if (link.isNull() || link->getOperationType() != OT_CONTROL_LINK)
    {
        return;
    }
    eraseId(m_stateOutputLinks, id);
    m_stateOutputLinks.emplace_back(id, std::move(link));
    linksChanged();
}

void AElement::removeControlInputLink(int id)
{
    // Ends each observation kept under the id, also those on links of an ancestor or the machine,
    // and not just the one on the link erased next.
    stopObservingLink(id);
    eraseId(m_controlInputLinks, id);
    // Counts as a change even when no link of the id was there, so a moved generation doesn't
    // prove that a list differs.
    linksChanged();
}

void AElement::removeStateOutputLink(int id)
{
    stopObservingLink(id);
    eraseId(m_stateOutputLinks, id);
    linksChanged();
}

void AElement::observeLink(int id, const IOperandPtr& link)
{
    if (link.isNull() || !isControlLinkType(link->getOperationType()))
    {
        return;
    }
    link->addControlLinkObserver(this);
    // Several different links may be remembered under one id, but the same pair of id and link is
    // stored once.
    for (const LinkEntry& entry : m_observedLinks)
    {
        if (entry.first == id && entry.second.get() == link.get())
        {
            return;
        }
    }
    m_observedLinks.emplace_back(id, link);
}

// Sorts the observed links into kept and dropped. The order of the kept ones stays, and an unknown
// id leaves the list as it was.
void AElement::stopObservingLink(int id)
{
    LinkVector kept;
    LinkVector dropped;
    for (LinkEntry& entry : m_observedLinks)
    {
        (entry.first == id ? dropped : kept).push_back(std::move(entry));
    }
    // The member list is brought up to date before any link is called, so code reached from those
    // calls finds the id already gone. The handles in dropped stay in place until the loop has
    // finished with them.
    m_observedLinks.swap(kept);
    for (const LinkEntry& entry : dropped)
    {
        entry.second->removeControlLinkObserver(this);
    }
}

void AElement::stopObservingLinks()
{
    LinkVector dropped;
    // Empties the member list first, for the same reason as in stopObservingLink; a second call
    // finds nothing to do.
    dropped.swap(m_observedLinks);
    for (const LinkEntry& entry : dropped)
    {
        entry.second->removeControlLinkObserver(this);
    }
}

void AElement::getControlInputOperand(IOperandPtr& out, int id)
{
    findLink(m_controlInputLinks, out, id);
}

void AElement::getStateOutputOperand(IOperandPtr& out, int id)
{
    findLink(m_stateOutputLinks, out, id);
}

void AElement::getEffectiveControlInputOperand(IOperandPtr& out, int id)
{
    // Needed for the walk itself: the loop ends as soon as out is set, so an old value would end
    // it before the first lookup.
    out = nullptr;
    // Starts at this element and climbs the parent links, so the nearest link wins over one of the
    // same id further up. Null remains when no level up to the root has one.
    for (AElement* element = this; element != nullptr && out.isNull(); element = element->m_parent)
    {
        element->getControlInputOperand(out, id);
    }
}

void AElement::getEffectiveStateOutputOperand(IOperandPtr& out, int id)
{
    out = nullptr;
    for (AElement* element = this; element != nullptr && out.isNull(); element = element->m_parent)
    {
        element->getStateOutputOperand(out, id);
    }
}

// Own keys that the enclosing scope already knows as machine keys only change value when the
// element starts; the others come into scope with the element and leave with it.
void AElement::computeScope(bool controlInputs)
{
    PARI::CParameterIdSet own;
    PARI::CParameterIdSet machine;
    PARI::CParameterIdSet parentMachine;
    if (controlInputs)
    {
        // Just this element's own links count here, hence the false for the recursive flag.
        acquireControlInputKeys(own, false);
        getMachineControlInputKeys(machine);
        if (m_parent != nullptr)
        {
            m_parent->getMachineControlInputKeys(parentMachine);
        }
    }
    else
    {
        acquireStateOutputKeys(own, false);
        getMachineStateOutputKeys(machine);
        if (m_parent != nullptr)
        {
            m_parent->getMachineStateOutputKeys(parentMachine);
        }
    }
    // The keys known to this element and those known to its parent count alike. A root has no
    // parent, and its parent set stays empty.
    machine.unite(parentMachine);
    // Splits the own keys into two disjoint sets. With own keys 1, 2 and 3, machine key 2 here and
    // 3 at the parent, the change set gets 2 and 3, and the enter and exit set gets 1.
    PARI::CParameterIdSet change = own.intersectionCopy(machine);
    PARI::CParameterIdSet enterExit = own.differenceCopy(change);
    change.toIds(controlInputs ? m_controlInputChangeSet : m_stateOutputChangeSet);
    enterExit.toIds(controlInputs ? m_controlInputEnterExitSet : m_stateOutputEnterExitSet);
}

void AElement::computeControlInputScope()
{
    computeScope(true);
}

void AElement::computeStateOutputScope()
{
    computeScope(false);
}

// Works from the links as they are now, so the links must be created first; sets computed before a
// link was added or removed don't follow by themselves.
bool AElement::computeScopes()
{
    computeControlInputScope();
    computeStateOutputScope();
    return true;
}

bool AElement::clearScopeSets()
{
    m_controlInputChangeSet.clear();
    m_controlInputEnterExitSet.clear();
    m_stateOutputChangeSet.clear();
    m_stateOutputEnterExitSet.clear();
    return true;
}

// Rebuilds the links when forced or when they are marked invalid, and otherwise returns at once.
// If createControlLinks gives false the mark stays invalid, so the next call tries again.
bool AElement::validate(bool force)
{
    if (force || !m_controlLinksValid)
    {
        // Removal must come first: the create helpers skip an id whose property is gone and would
        // leave its old link in the list.
        removeControlLinks();
        m_controlLinksValid = createControlLinks();
    }
    return m_controlLinksValid;
}

// A link on the element's own property of the id, when it has one.
bool AElement::createControlInput(int id)
{
    PARI::CParameterHandle property;
    // Asks for the element's own property and not an inherited one; inheritance happens later,
    // when the effective lookups climb to the parent's link.
    getOwnProperty(property, id);
    if (!property.isNull())
    {
        addControlLink(id, new CControlLink(property));
    }
    // A missing property isn't a failure, so the result is true in either case.
    return true;
}

bool AElement::createStateOutput(int id)
{
    PARI::CParameterHandle property;
    getOwnProperty(property, id);
    if (!property.isNull())
    {
        addStateOutputLink(id, new CControlLink(property));
    }
    return true;
}

// An oriented element with a Y balance but no X balance gets an X balance of its own to follow,
// which is not stored as a property.
bool AElement::createBalanceControlLinks()
{
    createControlInput(PARI::SEW_BALANCE_Y);
    PARI::CParameterHandle property;
    getOwnProperty(property, PARI::SEW_BALANCE_X);
    const bool hasBalanceX = !property.isNull();
    getOwnProperty(property, PARI::SEW_BALANCE_Y);
    const bool hasBalanceY = !property.isNull();
    getOwnProperty(property, PARI::SEW_COMBINATION_ORIENTATION_ANGLE);
    bool oriented = !property.isNull();
    getOwnProperty(property, PARI::SEW_PATTERN_ORIENTATION_ANGLE);
    oriented = oriented || !property.isNull();
    // For example, a Y balance with a pattern orientation angle and no X balance enters this
    // branch; without either angle, or with an own X balance, the usual link is made below.
    if (!hasBalanceX && hasBalanceY && oriented)
    {
        // Starts at 0 with limits of -0.5 and 0.5. The parameter is reached through its link
        // alone, so a search of the element's properties doesn't find it.
        PARI::CParameterHandle substitute(
            new PARI::CParameter(PARI::SEW_BALANCE_X, new PARI::CVariant(0.0F),
                                 new PARI::CVariant(-0.5F), new PARI::CVariant(0.5F)));
        addControlLink(PARI::SEW_BALANCE_X, new CControlLink(substitute));
        return true;
    }
    return createControlInput(PARI::SEW_BALANCE_X);
}

bool AElement::createElongationControlLinks()
{
    // Since createStateOutput returns true even without a property, the factor's link is attempted
    // whether or not a style is present.
    return createStateOutput(PARI::SEW_ELONGATION_STYLE) &&
           createControlInput(PARI::SEW_ELONGATION_FACTOR);
}

bool AElement::createBreakAtEndControlLink()
{
    return createControlInput(PARI::SEW_BREAK_AT_END);
}

bool AElement::createPermanentReverseYControlLink()
{
    return createStateOutput(PARI::SEW_PERMANENT_REVERSE_Y_NOT_ALLOWED);
}

bool AElement::createSnapshotSegmentLengthControlLink()
{
    return createControlInput(PARI::SEW_SNAPSHOT_SEGMENT_LENGTH);
}

bool AElement::createMaxSpeedControlLink()
{
    return createControlInput(PARI::SEW_MAX_SPEED);
}

bool AElement::createTemporaryReverseYControlLink()
{
    return createStateOutput(PARI::SEW_TEMPORARY_REVERSE_Y_NOT_ALLOWED);
}

// The tension itself is a control input while its two strategies are state outputs, so
// removeThreadTensionKeys has to use the matching remove call for each.
bool AElement::createThreadTensionControlLinks()
{
    createControlInput(PARI::SEW_THREAD_TENSION);
    createStateOutput(PARI::SEW_THREAD_TENSION_STRATEGY);
    return createStateOutput(PARI::SEW_THREAD_TENSION_STRATEGY_DIRECTIONAL_SEWING);
}

bool AElement::createBalanceUpperYControlLink()
{
    return createControlInput(PARI::SEW_BALANCE_UPPER_Y);
}

bool AElement::removeBalanceKeys()
{
    removeControlInputLink(PARI::SEW_BALANCE_Y);
    // Erases by id, so the substitute X balance goes in the same way as a link on a real property.
    removeControlInputLink(PARI::SEW_BALANCE_X);
    return true;
}

bool AElement::removeElongationKeys()
{
    removeControlInputLink(PARI::SEW_ELONGATION_FACTOR);
    removeStateOutputLink(PARI::SEW_ELONGATION_STYLE);
    return true;
}

bool AElement::removeBreakAtEndKeys()
{
    removeControlInputLink(PARI::SEW_BREAK_AT_END);
    return true;
}

bool AElement::removePermanentReverseYKeys()
{
    removeStateOutputLink(PARI::SEW_PERMANENT_REVERSE_Y_NOT_ALLOWED);
    return true;
}

bool AElement::removePresserFootPressureKeys()
{
    removeControlInputLink(PARI::SEW_PRESSER_FOOT_PRESSURE);
    return true;
}

bool AElement::removeSnapshotSegmentLengthKeys()
{
    removeControlInputLink(PARI::SEW_SNAPSHOT_SEGMENT_LENGTH);
    return true;
}

bool AElement::removeMaxSpeedKeys()
{
    removeControlInputLink(PARI::SEW_MAX_SPEED);
    return true;
}

bool AElement::removeTemporaryReverseYKeys()
{
    removeStateOutputLink(PARI::SEW_TEMPORARY_REVERSE_Y_NOT_ALLOWED);
    return true;
}

bool AElement::removeThreadTensionKeys()
{
    removeControlInputLink(PARI::SEW_THREAD_TENSION);
    removeStateOutputLink(PARI::SEW_THREAD_TENSION_STRATEGY);
    removeStateOutputLink(PARI::SEW_THREAD_TENSION_STRATEGY_DIRECTIONAL_SEWING);
    return true;
}

bool AElement::removeBalanceUpperYKeys()
{
    removeControlInputLink(PARI::SEW_BALANCE_UPPER_Y);
    return true;
}

// Narrows the requested range to the property's limits before storing it as the dynamic one. With
// limits 0 to 5 and a request of -1 to 3, low is raised to 0, high stays 3, and 0 to 3 is stored.
// An element without the property is left alone.
void AElement::restrictPropertyLimits(float low, float high, int id)
{
    PARI::CParameterHandle property;
    getOwnProperty(property, id);
    if (property.isNull())
    {
        return;
    }
    if (const PARI::CVariant* min = property->getMin(); min != nullptr && min->getFloat() > low)
    {
        low = min->getFloat();
    }
    if (const PARI::CVariant* max = property->getMax(); max != nullptr && max->getFloat() < high)
    {
        high = max->getFloat();
    }
    // The new limits are built with the property's own type rather than as plain floats.
    property->setDynamicMin(new PARI::CVariant(low, property->getType()));
    property->setDynamicMax(new PARI::CVariant(high, property->getType()));
}

namespace
{

// One scale range: the step limits divided by the extrema of the element's coordinates.
void computeRange(AElement& element, int minStepId, int maxStepId, bool inX, double& lower,
                  double& upper)
{
    lower = 0.0;
    upper = 100.0;
    IOperandPtr minStep;
    IOperandPtr maxStep;
    element.getEffectiveControlInputOperand(minStep, minStepId);
    element.getEffectiveControlInputOperand(maxStep, maxStepId);
    // These values stand in for missing links or limits: a minimum step of 0 gives a lower bound
    // of 0, and a maximum step of 100 either way leaves the upper bound wide.
    double a = 0.0;
    double b = 0.0;
    double c = -100.0;
    double d = 100.0;
    linkLimits(minStep, a, b);
    linkLimits(maxStep, c, d);

    // Serves twice: as the starting extrema handed to the search, and as the replacement for
    // results too close to zero.
    const double start[4] = {-100.0, 100.0, -0.1, 0.1};
    double e[4] = {start[0], start[1], start[2], start[3]};
    int index = -1;
    if (element.getType() == AElement::TYPE_SEGMENT && element.getParent() != nullptr)
    {
        // The temporary pointer takes a reference and gives it back, so the element must already
        // be held by someone, or its count would fall to 0 here and delete it. The parent's
        // reference on its child covers this.
        index = element.getParent()->getChildIndex(AElementPtr(&element));
    }
    if (inX)
    {
        element.findCoordinateExtremaX(e[0], e[1], e[2], e[3], -1, index);
    }
    else
    {
        element.findCoordinateExtremaY(e[0], e[1], e[2], e[3], -1, index);
    }
    for (int i = 0; i < 4; ++i)
    {
        // Keeps the divisions below away from zero: an extremum of 0.0005 is replaced by its start
        // value, so e[2] becomes -0.1 and not a divisor that makes the scale explode.
        if (std::fabs(e[i]) < 0.001)
        {
            e[i] = start[i];
        }
    }
    const double first = std::fabs(a / e[0]);
    const double second = std::fabs(b / e[1]);
    // The stricter limit wins on both sides: the larger quotient for the lower bound, the smaller
    // for the upper. With steps -0.5, 0.5, -9 and 9 and extrema -2, 2, -3 and 4.5, lower is 0.25
    // and upper is the smaller of 3 and 2, so 2.
    lower = first > second ? first : second;
    const double third = std::fabs(c / e[2]);
    const double fourth = std::fabs(d / e[3]);
    upper = third < fourth ? third : fourth;
}

} // namespace

void AElement::computeRangeX(double& lower, double& upper)
{
    computeRange(*this, PARI::SEW_MIN_STEP_X, PARI::SEW_MAX_STEP_X, true, lower, upper);
}

void AElement::computeRangeY(double& lower, double& upper)
{
    computeRange(*this, PARI::SEW_MIN_STEP_Y, PARI::SEW_MAX_STEP_Y, false, lower, upper);
}

namespace
{

// A range check: the link's limits, or a warning when it is missing; an error when the limits
// are inverted.
bool checkRange(AElement& element, const IOperandPtr& link, int parameterId, int missingWarning,
                int invertedError, double& min, double& max)
{
    // A missing link is reported but doesn't fail the check, which goes on with the values the
    // caller passed in.
    if (!linkLimits(link, min, max))
    {
        std::string path;
        element.getElementPath(path);
        AElement::getErrorHandler().warning(missingWarning, parameterId, path.c_str());
    }
    // Equal limits pass. On an inverted range the values stay in min and max as they were read, so
    // the caller must look at the result before using them.
    if (min > max)
    {
        std::string path;
        element.getElementPath(path);
        AElement::getErrorHandler().error(invertedError, parameterId, path.c_str());
        return false;
    }
    return true;
}

} // namespace

bool AElement::checkMachineRangeX(double& min, double& max)
{
    // The range that holds when neither this element nor an ancestor has the link; it isn't
    // inverted, so the check then warns and returns true.
    min = -10000.0;
    max = 10000.0;
    IOperandPtr link;
    getEffectiveControlInputOperand(link, PARI::SEW_MACHINE_RANGE_X);
    return checkRange(*this, link, PARI::SEW_MACHINE_RANGE_X, 3, 17, min, max);
}

bool AElement::checkMachineRangeY(double& min, double& max)
{
    IOperandPtr link;
    getEffectiveControlInputOperand(link, PARI::SEW_MACHINE_RANGE_Y);
    return checkRange(*this, link, PARI::SEW_MACHINE_RANGE_Y, 3, 18, min, max);
}

bool AElement::checkSewableRange(double& min, double& max)
{
    min = -10000.0;
    max = 10000.0;
    IOperandPtr link;
    // Unlike the machine ranges, this one is looked up among the state-output links.
    getEffectiveStateOutputOperand(link, PARI::SEW_RANGE_SEWABLE);
    return checkRange(*this, link, PARI::SEW_RANGE_SEWABLE, 5, 20, min, max);
}

bool AElement::isCombinationMode()
{
    IOperandPtr link;
    getEffectiveControlInputOperand(link, PARI::SEW_MODE_IS_COMBINATION);
    if (link.isNull())
    {
        return false;
    }
    PARI::CParameterHandle parameter = link->getParameter();
    // The value is tested before it is dereferenced. It is read at the TEMP layer with
    // inheritance, and a missing value counts as false.
    return PARI::CParameter::hasValue(parameter, PARI::TEMP, true) &&
           parameter->getValue(PARI::TEMP, true)->getBool();
}

bool AElement::isLengthControlModeFour()
{
    IOperandPtr link;
    getEffectiveControlInputOperand(link, PARI::SEW_LENGTH_CONTROL_MODE);
    if (link.isNull())
    {
        return false;
    }
    PARI::CParameterHandle parameter = link->getParameter();
    // A missing link or value gives false, the same answer as for a mode other than 4.
    return PARI::CParameter::hasValue(parameter, PARI::TEMP, true) &&
           parameter->getValue(PARI::TEMP, true)->getLong() == 4;
}

} // namespace USP
