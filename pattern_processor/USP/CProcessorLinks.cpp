// The processor's control links and state outputs: the lookups (the element at the position
// first, then the machine's), the setters, scope transitions as the position moves, position
// publishing, layer clearing and saving, and the notifier the element tree calls. The
// observers learn of changes synchronously; value and range notifications are held back while
// a snapshot or look-ahead runs.
#include "pattern_processor/USP/CProcessor.h"

#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CReadParamSet.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/AElement.h"
#include "pattern_model/USP/CControlLink.h"
#include "pattern_model/USP/CMachineControlLink.h"
#include "pattern_model/USP/IErrorHandler.h"
#include "pattern_model/USP/IOperand.h"
#include "pattern_model/USP/IParameterObserver.h"
#include "pattern_model/USP/LinkGeneration.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>
#include <cstdint>
#include <typeinfo>

namespace USP
{

namespace
{

void addOnce(std::vector<IParameterObserver*>& observers, IParameterObserver* observer)
{
    auto it = std::find(observers.begin(), observers.end(), observer);
    if (it != observers.end())
    {
        observers.erase(it);
    }
    observers.push_back(observer);
}

void removeFirst(std::vector<IParameterObserver*>& observers, IParameterObserver* observer)
{
    auto it = std::find(observers.begin(), observers.end(), observer);
    if (it != observers.end())
    {
        observers.erase(it);
    }
}

template <typename Function> void forEachId(const PARI::CParameterIdSet& keys, Function f)
{
    PARI::CParameterIdSet::Iterator it;
    keys.begin(it);
    while (keys.findNext(it))
    {
        f(keys.next(it));
    }
}

PARI::CParameterPtr parameterOf(const IOperandPtr& link)
{
    if (link.isNull())
    {
        return PARI::CParameterPtr();
    }
    PARI::CParameterHandle parameter = link->getParameter();
    return PARI::CParameterPtr(parameter.get());
}

// Both values present and equal as the key's type.
bool sameValue(const PARI::CVariant* a, const PARI::CVariant* b, int type)
{
    return a != nullptr && b != nullptr && PARI::CVariant::isEqualAs(a, b, type);
}

// The link's own parameter when it is of the given parameter's type; null otherwise.
PARI::CParameterPtr sameTypedParameterOf(const IOperandPtr& link, const PARI::CParameterPtr& given)
{
    PARI::CParameterPtr own = parameterOf(link);
    return own.isNull() || own->getType() != given->getType() ? PARI::CParameterPtr() : own;
}

// The element's own control input; null when there is no element or no such input.
IOperandPtr controlInputOf(AElement* element, int id)
{
    IOperandPtr link;
    if (element != nullptr)
    {
        element->getControlInputOperand(link, id);
    }
    return link;
}

// Drops what sewing set on a machine link: its temporary and user layers and dynamic limits.
void resetMachineLink(const IOperandPtr& link)
{
    PARI::CParameterPtr parameter = parameterOf(link);
    if (!parameter.isNull())
    {
        parameter->clearLayer(PARI::TEMP);
        parameter->clearLayer(PARI::USER);
        parameter->clearDynamicMin();
        parameter->clearDynamicMax();
    }
}

PARI::CVariant* copyOf(const PARI::CVariant* value)
{
    return new PARI::CVariant(*value);
}

// The elements from the position's target up to, not including, the shared element.
std::vector<AElement*> chainOf(const CElementPointer& position, AElement* common)
{
    std::vector<AElement*> chain;
    for (AElement* element = position.getTarget(); element != nullptr && element != common;
         element = element->getParent())
    {
        chain.push_back(element);
    }
    return chain;
}

} // namespace

void CProcessor::notifyObservers(const std::vector<IParameterObserver*>& observers,
                                 ENotification kind, int id)
{
    if (!m_notificationsEnabled && (kind == eChangeValue || kind == eChangeRange))
    {
        return;
    }
    // An observer may register or remove observers while it is told.
    const std::vector<IParameterObserver*> copy = observers;
    for (IParameterObserver* observer : copy)
    {
        switch (kind)
        {
        case eChangeRange:
            observer->changeRange(id);
            break;
        case eChangeScope:
            observer->changeScope(id);
            break;
        case eChangeValue:
            observer->changeValue(id);
            break;
        case eEnterScope:
            observer->enterScope(id);
            break;
        case eExitScope:
            observer->exitScope(id);
            break;
        }
    }
}

void CProcessor::addObservedControlInput(IParameterObserver* observer)
{
    addOnce(m_controlInputObservers, observer);
}

void CProcessor::addObservedStateOutput(IParameterObserver* observer)
{
    addOnce(m_stateOutputObservers, observer);
}

void CProcessor::removeObservedControlInput(IParameterObserver* observer)
{
    removeFirst(m_controlInputObservers, observer);
}

void CProcessor::removeObservedStateOutput(IParameterObserver* observer)
{
    removeFirst(m_stateOutputObservers, observer);
}

namespace
{

// The element whose links the element's effective links are: the first of it and its parents
// with a link of its own, the combination (which also holds the machine's) or the root. An
// action seldom has links, so its segment's lookups serve all its actions.
AElement* linkScopeOf(AElement* element)
{
    while (element != nullptr && element->getParent() != nullptr &&
           element->getType() != AElement::TYPE_COMBINATION &&
           element->getControlInputLinks().empty() && element->getStateOutputLinks().empty())
    {
        element = element->getParent();
    }
    return element;
}

// The links found for the link scope of the walk's position, kept while neither the scope nor
// any link or parentage changes (linkGeneration): a command asks for the same few links over
// and over, each a climb through the element's parents. The scope itself is kept while the
// position's indices and the generation stand still: the generation also moves whenever a
// child list changes, so the same indices name the same element meanwhile. The links are not
// owned here; the tables that own them cannot change without the generation moving.
class CLinkMemo
{
public:
    // True while the scope scopeAt answered last is still the position's.
    bool isCurrent(const CProcessor* processor, const CElementPointer& position) const
    {
        return processor == m_processor && linkGeneration() == m_generation &&
               position.getActionIndex() == m_action && position.getSegmentIndex() == m_segment &&
               position.getPatternIndex() == m_pattern &&
               position.getCombinationIndex() == m_combination && position.getRoot() == m_root;
    }

    // The scope of the position, found again only when the position or the generation moved.
    AElement* scopeAt(const CProcessor* processor, const CElementPointer& position)
    {
        if (isCurrent(processor, position))
        {
            return m_scope;
        }
        const uint32_t generation = linkGeneration();
        AElement* scope = linkScopeOf(position.getTarget());
        if (processor != m_processor || generation != m_generation || scope != m_scope)
        {
            // A new stamp forgets every entry at once.
            ++m_stamp;
        }
        m_processor = processor;
        m_generation = generation;
        m_root = position.getRoot();
        m_combination = position.getCombinationIndex();
        m_pattern = position.getPatternIndex();
        m_segment = position.getSegmentIndex();
        m_action = position.getActionIndex();
        m_scope = scope;
        return scope;
    }

    // The kept link (which may be none) of (id, output) in the scope scopeAt answered last, or
    // false when it is not kept.
    bool find(int id, bool output, IOperand*& link) const
    {
        const SEntry& entry = m_entries[slotOf(id, output)];
        if (entry.stamp == m_stamp && entry.id == id && entry.output == output)
        {
            link = entry.link;
            return true;
        }
        return false;
    }

    // Two ids that share a slot take turns in it: the one asked last is kept.
    void keep(int id, bool output, IOperand* link)
    {
        m_entries[slotOf(id, output)] = SEntry{m_stamp, id, output, link};
    }

private:
    struct SEntry
    {
        uint32_t stamp;
        int id;
        bool output;
        IOperand* link;
    };
    // A command asks for about a dozen ids; a prime count of slots spreads them apart.
    static constexpr int kEntries = 67;
    static int slotOf(int id, bool output)
    {
        return static_cast<int>((static_cast<unsigned>(id) * 2U + (output ? 1U : 0U)) %
                                static_cast<unsigned>(kEntries));
    }
    const CProcessor* m_processor = nullptr;
    const AElement* m_root = nullptr;
    int32_t m_combination = 0;
    int32_t m_pattern = 0;
    int32_t m_segment = 0;
    int32_t m_action = 0;
    uint32_t m_generation = 0;
    AElement* m_scope = nullptr;
    // Starts above the entries' own stamp, so no entry is kept before the first keep.
    uint32_t m_stamp = 1;
    SEntry m_entries[kEntries] = {};
};

// One per thread: a processor is used on one thread at a time.
thread_local CLinkMemo t_linkMemo;

// The effective links of the elements above a scope, kept across changes of scope while the
// processor and linkGeneration stand still: the walk's scope is mostly a segment with links of
// its own, and the ids it does not hold resolve to the same link of the pattern's or the
// combination's from one segment to the next.
class CEnclosingLinkMemo
{
public:
    // Forgets every entry when the processor or the generation moved.
    void follow(const CProcessor* processor)
    {
        const uint32_t generation = linkGeneration();
        if (processor != m_processor || generation != m_generation)
        {
            ++m_stamp;
            m_processor = processor;
            m_generation = generation;
        }
    }

    bool find(const AElement* element, int id, bool output, IOperand*& link) const
    {
        const SEntry& entry = m_entries[slotOf(element, id, output)];
        if (entry.stamp == m_stamp && entry.element == element && entry.id == id &&
            entry.output == output)
        {
            link = entry.link;
            return true;
        }
        return false;
    }

    void keep(const AElement* element, int id, bool output, IOperand* link)
    {
        m_entries[slotOf(element, id, output)] = SEntry{m_stamp, id, output, element, link};
    }

private:
    struct SEntry
    {
        uint32_t stamp;
        int id;
        bool output;
        const AElement* element;
        IOperand* link;
    };
    static constexpr int kEntries = 67;
    static int slotOf(const AElement* element, int id, bool output)
    {
        const auto bits = static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(element) >> 4);
        return static_cast<int>((static_cast<unsigned>(id) * 2U + (output ? 1U : 0U) + bits * 7U) %
                                static_cast<unsigned>(kEntries));
    }
    const CProcessor* m_processor = nullptr;
    uint32_t m_generation = 0;
    uint32_t m_stamp = 1;
    SEntry m_entries[kEntries] = {};
};

thread_local CEnclosingLinkMemo t_enclosingLinkMemo;

} // namespace

namespace
{

// The way of linkAt when the link is not kept: out of line, so the usual way stays short.
[[gnu::noinline]] IOperand* findLink(CProcessor* processor, const CElementPointer& position, int id,
                                     bool output)
{
    CLinkMemo& memo = t_linkMemo;
    AElement* element = memo.scopeAt(processor, position);
    IOperand* kept = nullptr;
    if (memo.find(id, output, kept))
    {
        return kept;
    }
    // The scope's own link, else the effective link above it (or the machine's), which the
    // scopes of one parent share.
    IOperandPtr link;
    if (element != nullptr)
    {
        if (output)
        {
            element->getStateOutputOperand(link, id);
        }
        else
        {
            element->getControlInputOperand(link, id);
        }
    }
    AElement* parent = element != nullptr ? element->getParent() : nullptr;
    if (link.isNull() && parent != nullptr)
    {
        CEnclosingLinkMemo& enclosing = t_enclosingLinkMemo;
        enclosing.follow(processor);
        if (enclosing.find(parent, id, output, kept))
        {
            memo.keep(id, output, kept);
            return kept;
        }
        if (output)
        {
            parent->getEffectiveStateOutputOperand(link, id);
        }
        else
        {
            parent->getEffectiveControlInputOperand(link, id);
        }
        if (link.isNull())
        {
            link = output ? processor->findMachineStateOutput(id)
                          : processor->findMachineControlInput(id);
        }
        enclosing.keep(parent, id, output, link.get());
    }
    if (link.isNull())
    {
        link =
            output ? processor->findMachineStateOutput(id) : processor->findMachineControlInput(id);
    }
    // The element's or the machine's table holds the link, so it outlives this handle.
    memo.keep(id, output, link.get());
    return link.get();
}

} // namespace

IOperand* CProcessor::linkAt(int id, bool output)
{
    const CLinkMemo& memo = t_linkMemo;
    const CElementPointer& position = m_iterator.getPosition();
    IOperand* kept = nullptr;
    if (memo.isCurrent(this, position) && memo.find(id, output, kept))
    {
        return kept;
    }
    return findLink(this, position, id, output);
}

IOperandPtr CProcessor::findControlLink(int id)
{
    return IOperandPtr(linkAt(id, false));
}

IOperandPtr CProcessor::findStateOutput(int id)
{
    return IOperandPtr(linkAt(id, true));
}

IOperandPtr CProcessor::findMachineControlInput(int id)
{
    auto it = m_machineControlInputs.find(id);
    return it == m_machineControlInputs.end() ? IOperandPtr() : it->second;
}

IOperandPtr CProcessor::findMachineStateOutput(int id)
{
    auto it = m_machineStateOutputs.find(id);
    return it == m_machineStateOutputs.end() ? IOperandPtr() : it->second;
}

bool CProcessor::controlLinkDouble(int id, double& value)
{
    // Not counted: reading a link changes no link table.
    IOperand* link = linkAt(id, false);
    if (link == nullptr)
    {
        return false;
    }
    // The type objects by address: no name comparison on every read, and a type that were
    // not recognised would only take the longer way below.
    const std::type_info* type = &typeid(*link);
    if (type == &typeid(CControlLink) || type == &typeid(CMachineControlLink))
    {
        // A link's own reading is its parameter's effective value, and it keeps the reading
        // while no value changes.
        double read = 0.0;
        if (!link->evaluate(&read))
        {
            return false;
        }
        value = read;
        return true;
    }
    PARI::CParameterHandle parameter = link->getParameter();
    // One lookup: the value's presence and the value itself come from the same call.
    const PARI::CVariant* found =
        parameter.isNull() ? nullptr : parameter->getValue(PARI::TEMP, true);
    if (found == nullptr || found->isEmpty())
    {
        return false;
    }
    value = found->getDouble();
    return true;
}

double CProcessor::orientationAngle()
{
    double angle = 0.0;
    double value = 0.0;
    if (controlLinkDouble(PARI::SEW_PATTERN_ORIENTATION_ANGLE, value))
    {
        angle += value;
    }
    if (controlLinkDouble(PARI::SEW_COMBINATION_ORIENTATION_ANGLE, value))
    {
        angle += value;
    }
    return angle;
}

void CProcessor::acquireControlInputKeys(PARI::CParameterIdSet& keys)
{
    keys.clear();
    if (!m_initialized || m_combination.isNull())
    {
        reportError(25, "CProcessor::acquireControlInputKeys()");
        return;
    }
    m_combination->acquireControlInputKeys(keys, true);
}

void CProcessor::acquireStateOutputKeys(PARI::CParameterIdSet& keys)
{
    keys.clear();
    if (!m_initialized || m_combination.isNull())
    {
        reportError(25, "CProcessor::acquireStateOutputKeys()");
        return;
    }
    m_combination->acquireStateOutputKeys(keys, true);
}

void CProcessor::acquireMachineControlInputKeys(PARI::CParameterIdSet& keys)
{
    keys.clear();
    for (const auto& [id, link] : m_machineControlInputs)
    {
        keys.insert(id);
    }
}

void CProcessor::acquireMachineStateOutputKeys(PARI::CParameterIdSet& keys)
{
    keys.clear();
    for (const auto& [id, link] : m_machineStateOutputs)
    {
        keys.insert(id);
    }
}

AElement* CProcessor::elementAt(int patternIndex, int segmentIndex, int actionIndex)
{
    if (m_combination.isNull())
    {
        return nullptr;
    }
    CElementPointer position(m_iterator.getPosition());
    position.update(m_combination.get());
    return position.setIndices(patternIndex, segmentIndex, actionIndex);
}

PARI::CParameterPtr CProcessor::getControlLinkParameter(int id)
{
    PARI::CParameterPtr parameter = parameterOf(findControlLink(id));
    TCSI_ASSERT(parameter.isNull() || parameter->getId() == id);
    return parameter;
}

PARI::CParameterPtr CProcessor::getStateOutputParameter(int id)
{
    PARI::CParameterPtr parameter = parameterOf(findStateOutput(id));
    TCSI_ASSERT(parameter.isNull() || parameter->getId() == id);
    return parameter;
}

PARI::CParameterPtr CProcessor::getControlLinkParameterAt(int id, int patternIndex,
                                                          int segmentIndex, int actionIndex)
{
    return parameterOf(controlInputOf(elementAt(patternIndex, segmentIndex, actionIndex), id));
}

PARI::CParameterPtr CProcessor::getStateOutputParameterAt(int id, int patternIndex,
                                                          int segmentIndex, int actionIndex)
{
    AElement* element = elementAt(patternIndex, segmentIndex, actionIndex);
    IOperandPtr link;
    if (element != nullptr)
    {
        element->getStateOutputOperand(link, id);
    }
    return parameterOf(link);
}

PARI::CParameterPtr CProcessor::getMachineControlInputParameter(int id)
{
    return parameterOf(findMachineControlInput(id));
}

PARI::CParameterPtr CProcessor::getMachineStateOutputParameter(int id)
{
    return parameterOf(findMachineStateOutput(id));
}

namespace
{

// A range change on a link: both limits are taken unless equal already (or forced); false on
// a type mismatch. Tells whether the range was changed through changed.
bool applyRange(const IOperandPtr& link, const PARI::CParameterPtr& given, bool notifyLink,
                bool force, bool& changed)
{
    changed = false;
    PARI::CParameterPtr own = sameTypedParameterOf(link, given);
    if (own.isNull())
    {
        return false;
    }
    TCSI_ASSERT(given->getMin() != nullptr && given->getMax() != nullptr);
    TCSI_ASSERT(own->getMin() != nullptr && own->getMax() != nullptr);
    const int type = own->getType();
    if (!force && sameValue(own->getMin(), given->getMin(), type) &&
        sameValue(own->getMax(), given->getMax(), type))
    {
        return true;
    }
    own->setDynamicMin(copyOf(given->getMin()));
    own->setDynamicMax(copyOf(given->getMax()));
    if (notifyLink)
    {
        link->notify();
    }
    changed = true;
    return true;
}

// The value steps of the setters; false on a type mismatch.
bool applyValue(const IOperandPtr& link, const PARI::CParameterPtr& given, bool notifyLink,
                bool force, int layer, bool& changed)
{
    changed = false;
    PARI::CParameterPtr own = sameTypedParameterOf(link, given);
    if (own.isNull())
    {
        return false;
    }
    const PARI::CVariant* current = own->getValue(PARI::TEMP, true);
    const PARI::CVariant* value = given->getValue(PARI::TEMP, true);
    TCSI_ASSERT(current != nullptr && value != nullptr);
    if (layer == PARI::DEFAULT)
    {
        own->setDefaultValue(copyOf(value));
    }
    else if (force || !PARI::CVariant::isEqualAs(current, value, own->getType()))
    {
        own->setTempValue(copyOf(value));
    }
    else
    {
        return true;
    }
    if (notifyLink)
    {
        link->notify();
    }
    changed = true;
    return true;
}

} // namespace

bool CProcessor::setControlLinkRange(const PARI::CParameterPtr& parameter, bool notifyObservers,
                                     bool notifyLink, bool force)
{
    if (parameter.isNull())
    {
        return false;
    }
    IOperandPtr link = findControlLink(parameter->getId());
    if (link.isNull())
    {
        return false;
    }
    bool changed = false;
    if (!applyRange(link, parameter, notifyLink, force, changed))
    {
        return false;
    }
    if (changed && notifyObservers)
    {
        notifyControlInputs(eChangeRange, parameter->getId());
    }
    return true;
}

bool CProcessor::setElementControlLinkRange(const PARI::CParameterPtr& parameter, bool notifyLink,
                                            bool force, int patternIndex, int segmentIndex,
                                            int actionIndex)
{
    if (parameter.isNull())
    {
        return false;
    }
    // A missing element or input leaves the link null, which the setter refuses.
    IOperandPtr link =
        controlInputOf(elementAt(patternIndex, segmentIndex, actionIndex), parameter->getId());
    bool changed = false;
    return applyRange(link, parameter, notifyLink, force, changed);
}

void CProcessor::mirrorPatterns()
{
    if (m_combination.isNull())
    {
        return;
    }
    const int count = m_combination->getChildCount();
    for (int index = 0; index < count; ++index)
    {
        AElement* pattern = m_combination->getChild(index);
        int32_t type = 0;
        if (pattern == nullptr || (pattern->getOwnLong(PARI::SEW_PATTERN_TYPE, type) && type == 44))
        {
            continue;
        }
        IOperandPtr link;
        pattern->getControlInputOperand(link, PARI::SEW_PATTERN_MIRROR_HORIZONTAL);
        PARI::CParameterPtr parameter = parameterOf(link);
        if (!parameter.isNull())
        {
            const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
            parameter->setTempBool(!(value != nullptr && value->getBool()));
            link->notify();
        }
        for (int id :
             {PARI::SEW_CHANGE_PATTERN_OFFSET_X, PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X})
        {
            IOperandPtr offset;
            pattern->getControlInputOperand(offset, id);
            PARI::CParameterPtr offsetParameter = parameterOf(offset);
            if (!offsetParameter.isNull())
            {
                const PARI::CVariant* value = offsetParameter->getValue(PARI::TEMP, true);
                offsetParameter->setTempLong(value != nullptr ? -value->getLong() : 0);
                offset->notify();
            }
        }
    }
    notifyControlInputs(eChangeValue, PARI::SEW_PATTERN_MIRROR_HORIZONTAL);
}

bool CProcessor::setControlLinkValue(const PARI::CParameterPtr& parameter, bool notifyObservers,
                                     bool notifyLink, bool force, int layer)
{
    if (parameter.isNull())
    {
        return false;
    }
    const int id = parameter->getId();
    IOperandPtr link = findControlLink(id);
    if (link.isNull())
    {
        return false;
    }
    if (id == PARI::SEW_COMBINATION_MIRROR_HORIZONTAL)
    {
        // A request to mirror: the patterns are toggled whatever value is passed.
        mirrorPatterns();
        return true;
    }
    bool changed = false;
    if (!applyValue(link, parameter, notifyLink, force, layer, changed))
    {
        return false;
    }
    if (changed && notifyObservers)
    {
        notifyControlInputs(eChangeValue, id);
    }
    return true;
}

bool CProcessor::setElementControlLinkValue(const PARI::CParameterPtr& parameter, int patternIndex,
                                            int segmentIndex, int actionIndex, bool force,
                                            int layer)
{
    if (parameter.isNull())
    {
        return false;
    }
    // A missing element or input leaves the link null, which the setter refuses.
    IOperandPtr link =
        controlInputOf(elementAt(patternIndex, segmentIndex, actionIndex), parameter->getId());
    bool changed = false;
    return applyValue(link, parameter, true, force, layer, changed);
}

void CProcessor::setStateOutputRange(const PARI::CParameterPtr& parameter, bool notifyObservers,
                                     bool notifyLink)
{
    if (parameter.isNull())
    {
        return;
    }
    IOperandPtr link = findStateOutput(parameter->getId());
    PARI::CParameterPtr own = sameTypedParameterOf(link, parameter);
    if (own.isNull())
    {
        return;
    }
    if (parameter->getMin() != nullptr)
    {
        own->setDynamicMin(copyOf(parameter->getMin()));
    }
    if (parameter->getMax() != nullptr)
    {
        own->setDynamicMax(copyOf(parameter->getMax()));
    }
    const PARI::CVariant* current = own->getValue(PARI::TEMP, true);
    if (current != nullptr)
    {
        own->setTempValue(copyOf(current));
    }
    if (notifyLink)
    {
        link->notify();
    }
    if (notifyObservers)
    {
        notifyStateOutputs(eChangeRange, parameter->getId());
    }
}

void CProcessor::setStateOutputValue(const PARI::CParameterPtr& parameter, bool notifyObservers,
                                     bool notifyLink)
{
    if (parameter.isNull())
    {
        return;
    }
    IOperandPtr link = findStateOutput(parameter->getId());
    PARI::CParameterPtr own = sameTypedParameterOf(link, parameter);
    if (own.isNull())
    {
        return;
    }
    const PARI::CVariant* current = own->getValue(PARI::TEMP, true);
    const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
    TCSI_ASSERT(current != nullptr && value != nullptr);
    if (PARI::CVariant::isEqualAs(current, value, own->getType()))
    {
        return;
    }
    own->setTempValue(copyOf(value));
    if (notifyLink)
    {
        link->notify();
    }
    if (notifyObservers)
    {
        notifyStateOutputs(eChangeValue, parameter->getId());
    }
}

void CProcessor::scopeTransition(const CElementPointer& from, const CElementPointer& to)
{
    if (!m_notificationsEnabled)
    {
        return;
    }
    AElement* oldTarget = from.getTarget();
    AElement* newTarget = to.getTarget();
    if ((oldTarget == nullptr && newTarget == nullptr) || oldTarget == newTarget)
    {
        return;
    }
    AElement* common = nullptr;
    if (oldTarget != nullptr && newTarget != nullptr)
    {
        common = from.getCommonElement(to);
    }
    const std::vector<AElement*> leaving = chainOf(from, common);
    const std::vector<AElement*> entering = chainOf(to, common);

    if (m_simplifiedScopeMode)
    {
        for (AElement* element : leaving)
        {
            for (int id : element->getControlInputChangeSet())
                notifyControlInputs(eChangeScope, id);
            for (int id : element->getStateOutputChangeSet())
                notifyStateOutputs(eChangeScope, id);
            for (int id : element->getControlInputExitSet())
                notifyControlInputs(eExitScope, id);
            for (int id : element->getStateOutputExitSet())
                notifyStateOutputs(eExitScope, id);
        }
        for (auto it = entering.rbegin(); it != entering.rend(); ++it)
        {
            for (int id : (*it)->getControlInputChangeSet())
                notifyControlInputs(eChangeScope, id);
            for (int id : (*it)->getStateOutputChangeSet())
                notifyStateOutputs(eChangeScope, id);
            for (int id : (*it)->getControlInputEnterSet())
                notifyControlInputs(eEnterScope, id);
            for (int id : (*it)->getStateOutputEnterSet())
                notifyStateOutputs(eEnterScope, id);
        }
        publishPosition();
        return;
    }

    PARI::CParameterIdSet ciOld, ciNew, soOld, soNew;
    auto collect = [](const std::vector<AElement*>& chain, PARI::CParameterIdSet& ci,
                      PARI::CParameterIdSet& so) {
        for (AElement* element : chain)
        {
            for (int id : element->getControlInputChangeSet())
                ci.insert(id);
            for (int id : element->getControlInputEnterSet())
                ci.insert(id);
            for (int id : element->getStateOutputChangeSet())
                so.insert(id);
            for (int id : element->getStateOutputEnterSet())
                so.insert(id);
        }
    };
    collect(leaving, ciOld, soOld);
    collect(entering, ciNew, soNew);

    if (oldTarget != nullptr && newTarget != nullptr)
    {
        auto compare = [&](const PARI::CParameterIdSet& olds, const PARI::CParameterIdSet& news,
                           bool controlInputs) {
            forEachId(olds, [&](int id) {
                if (!news.contains(id))
                {
                    return;
                }
                IOperandPtr a;
                IOperandPtr b;
                if (controlInputs)
                {
                    oldTarget->getEffectiveControlInputOperand(a, id);
                    newTarget->getEffectiveControlInputOperand(b, id);
                }
                else
                {
                    oldTarget->getEffectiveStateOutputOperand(a, id);
                    newTarget->getEffectiveStateOutputOperand(b, id);
                }
                TCSI_ASSERT(!a.isNull() && !b.isNull());
                PARI::CParameterPtr pa = parameterOf(a);
                PARI::CParameterPtr pb = parameterOf(b);
                const bool equal = !pa.isNull() && !pb.isNull() &&
                                   sameValue(pa->getValue(PARI::TEMP, true),
                                             pb->getValue(PARI::TEMP, true), pb->getType());
                if (!equal)
                {
                    if (controlInputs)
                        notifyControlInputs(eChangeScope, id);
                    else
                        notifyStateOutputs(eChangeScope, id);
                }
            });
        };
        compare(ciOld, ciNew, true);
        compare(soOld, soNew, false);
    }
    forEachId(ciOld, [&](int id) {
        if (!ciNew.contains(id))
        {
            notifyControlInputs(m_machineControlInputs.count(id) != 0 ? eChangeScope : eExitScope,
                                id);
        }
    });
    forEachId(soOld, [&](int id) {
        if (!soNew.contains(id))
        {
            notifyStateOutputs(eExitScope, id);
        }
    });
    forEachId(ciNew, [&](int id) {
        if (!ciOld.contains(id))
        {
            notifyControlInputs(eEnterScope, id);
        }
    });
    forEachId(soNew, [&](int id) {
        if (!soOld.contains(id))
        {
            notifyStateOutputs(eEnterScope, id);
        }
    });
    publishPosition();
}

void CProcessor::publishPosition()
{
    const CElementPointer& position = m_iterator.getPosition();
    const bool resolves = position.getTarget() != nullptr;
    AElement* root = position.getRoot();
    AElement* pattern = position.getPattern();
    AElement* segment = position.getSegment();
    struct Entry
    {
        int id;
        int32_t index;
        int32_t maximum;
    } entries[] = {
        {PARI::SEW_ELEMENT_COMBINATION_INDEX, position.getCombinationIndex(), resolves ? 0 : -1},
        {PARI::SEW_ELEMENT_PATTERN_INDEX, position.getPatternIndex(),
         resolves && root != nullptr ? root->getChildCount() - 1 : -1},
        {PARI::SEW_ELEMENT_SEGMENT_INDEX, position.getSegmentIndex(),
         pattern != nullptr ? pattern->getChildCount() - 1 : -1},
        {PARI::SEW_ELEMENT_ACTION_INDEX, position.getActionIndex(),
         segment != nullptr ? segment->getChildCount() - 1 : -1},
    };
    for (const Entry& entry : entries)
    {
        IOperandPtr link = findMachineStateOutput(entry.id);
        PARI::CParameterPtr parameter = parameterOf(link);
        if (parameter.isNull())
        {
            continue;
        }
        const PARI::CVariant* max = parameter->getMax();
        const PARI::CVariant* temp =
            parameter->isLayerSet(PARI::TEMP) ? parameter->getValue(PARI::TEMP, false) : nullptr;
        if (max != nullptr && max->getLong() == entry.maximum && temp != nullptr &&
            temp->getLong() == entry.index)
        {
            continue;
        }
        parameter->setMax(new PARI::CVariant(entry.maximum));
        parameter->setTempValue(new PARI::CVariant(entry.index));
        link->notify();
        notifyStateOutputs(eChangeValue, entry.id);
    }
}

void CProcessor::suppressNotifications()
{
    PARI::CParameterPtr mode = parameterOf(findStateOutput(PARI::SEW_SNAPSHOT_MODE));
    TCSI_ASSERT(!mode.isNull());
    mode->setTempBool(true);
    m_notificationsEnabled = false;
}

void CProcessor::restoreNotifications()
{
    PARI::CParameterPtr mode = parameterOf(findStateOutput(PARI::SEW_SNAPSHOT_MODE));
    TCSI_ASSERT(!mode.isNull());
    mode->setTempBool(false);
    m_notificationsEnabled = true;
}

void CProcessor::clearLayerOf(AElement* element, int layer)
{
    PARI::CReadParamSet changed;
    element->clearParameterLayer(layer, changed);
    PARI::IParameterSet::Iterator it;
    changed.begin(it);
    while (changed.iteratorValid(it))
    {
        const int id = changed.nextId(it);
        IOperandPtr link;
        element->getControlInputOperand(link, id);
        if (!link.isNull())
        {
            link->notify();
            notifyControlInputs(eChangeValue, id);
            continue;
        }
        element->getStateOutputOperand(link, id);
        if (!link.isNull())
        {
            link->notify();
            notifyStateOutputs(eChangeValue, id);
        }
    }
}

void CProcessor::clearParameterLayer(int layer)
{
    if (!m_processed || m_combination.isNull())
    {
        reportError(26, "CProcessor::clearParameterLayer()");
        return;
    }
    CElementPointer walker(m_combination.get(), false);
    for (AElement* element = walker.goToCombination(); element != nullptr;
         element = walker.goToNext())
    {
        clearLayerOf(element, layer);
    }
    m_combination->checkTree(true, false);
}

void CProcessor::clearParameterLayer(int patternIndex, int segmentIndex, int layer)
{
    if (patternIndex == -1)
    {
        if (m_processed)
        {
            clearParameterLayer(layer);
        }
        return;
    }
    if (!m_processed || m_combination.isNull())
    {
        reportError(26, "CProcessor::clearParameterLayer()");
        return;
    }
    for (int id : {PARI::SEW_PERMANENT_REVERSE_Y, PARI::SEW_PRESSER_FOOT_PRESSURE})
    {
        IOperandPtr link = findControlLink(id);
        PARI::CParameterPtr parameter = parameterOf(link);
        if (!parameter.isNull())
        {
            parameter->clearLayer(layer);
            link->notify();
            notifyControlInputs(eChangeValue, id);
        }
    }
    if (isCombinationMode())
    {
        clearLayerOf(m_combination.get(), layer);
    }
    AElement* pattern = m_combination->getChild(patternIndex);
    if (pattern != nullptr)
    {
        clearLayerOf(pattern, layer);
        if (segmentIndex < 0)
        {
            for (int index = 0; index < pattern->getChildCount(); ++index)
            {
                clearLayerOf(pattern->getChild(index), layer);
            }
        }
        else if (AElement* segment = pattern->getChild(segmentIndex))
        {
            clearLayerOf(segment, layer);
        }
    }
    m_combination->checkTree(true, false);
}

void CProcessor::resetMachineControlInputs()
{
    for (const auto& [id, link] : m_machineControlInputs)
    {
        resetMachineLink(link);
        notifyControlInputs(eChangeValue, id);
    }
}

void CProcessor::resetMachineStateOutputs()
{
    for (const auto& [id, link] : m_machineStateOutputs)
    {
        resetMachineLink(link);
        notifyStateOutputs(eChangeValue, id);
    }
}

bool CProcessor::saveTemporaryLayer()
{
    if (m_combination.isNull())
    {
        return false;
    }
    CElementPointer walker(m_combination.get(), false);
    for (AElement* element = walker.goToCombination(); element != nullptr;
         element = walker.goToNext())
    {
        element->commitTemporaryValues();
    }
    return true;
}

namespace
{

// The element's effective control input of the id, as getEffectiveControlInputOperand finds
// it, kept for the element's link scope while the link generation stands still: a snapshot
// asks for the two balance links of every action. Not counted; the tables own the links.
IOperand* effectiveControlInput(AElement* element, int id)
{
    struct SKept
    {
        const AElement* scope = nullptr;
        int id = 0;
        uint32_t generation = 0;
        IOperand* link = nullptr;
    };
    static constexpr int kKept = 4;
    thread_local SKept t_kept[kKept];
    AElement* scope = linkScopeOf(element);
    const uint32_t generation = linkGeneration();
    SKept& kept = t_kept[static_cast<unsigned>(id) % kKept];
    if (scope != nullptr && kept.scope == scope && kept.id == id && kept.generation == generation)
    {
        return kept.link;
    }
    IOperandPtr link;
    element->getEffectiveControlInputOperand(link, id);
    kept = SKept{scope, id, generation, link.get()};
    return link.get();
}

} // namespace

void CProcessor::setBalanceValues(AElement* element, const CCommandPtr& command)
{
    if (element == nullptr || command.isNull())
    {
        return;
    }
    bool found[2] = {false, false};
    float values[2] = {0.0F, 0.0F};
    balanceValues(element, found, values);
    if (found[0])
    {
        command->setMyAuxValue1(values[0]);
    }
    if (found[1])
    {
        command->setMyAuxValue2(values[1]);
    }
}

void CProcessor::balanceValues(AElement* element, bool found[2], float values[2])
{
    struct Axis
    {
        int link;
        int selective;
        int balanced;
    } axes[] = {{PARI::SEW_BALANCE_X, PARI::SEW_SEGMENT_HAS_SELECTIVE_BALANCE_X,
                 PARI::SEW_ACTION_HAS_TO_BE_X_BALANCED},
                {PARI::SEW_BALANCE_Y, PARI::SEW_SEGMENT_HAS_SELECTIVE_BALANCE_Y,
                 PARI::SEW_ACTION_HAS_TO_BE_Y_BALANCED}};
    for (int i = 0; i < 2; ++i)
    {
        const Axis& axis = axes[i];
        found[i] = false;
        // The link first: without one (or its parameter) the selection below changes nothing,
        // and the link is kept while the property lookup climbs the parents.
        IOperand* link = effectiveControlInput(element, axis.link);
        PARI::CParameterPtr parameter =
            link != nullptr ? PARI::CParameterPtr(link->getParameter().get()) : nullptr;
        if (parameter.isNull())
        {
            continue;
        }
        if (element->getType() == 4 && element->hasEffectiveProperty(axis.selective) &&
            !element->hasProperty(axis.balanced))
        {
            continue;
        }
        const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
        if (value == nullptr)
        {
            continue;
        }
        found[i] = true;
        values[i] = value->getFloat();
    }
}

void CProcessor::CParameterNotifierAdapter::changeControlLinkRange(
    const PARI::CParameterPtr& parameter, bool notifyObservers, bool notifyLink, int patternIndex,
    int segmentIndex, int actionIndex)
{
    if (patternIndex < 0 && segmentIndex < 0 && actionIndex < 0)
    {
        m_processor->setControlLinkRange(parameter, notifyObservers, notifyLink, false);
    }
    else
    {
        m_processor->setElementControlLinkRange(parameter, notifyLink, false, patternIndex,
                                                segmentIndex, actionIndex);
    }
}

bool CProcessor::CParameterNotifierAdapter::changeControlLinkValue(
    const PARI::CParameterPtr& parameter, bool notifyObservers, bool notifyLink, int patternIndex,
    int segmentIndex, int actionIndex)
{
    if (patternIndex < 0 && segmentIndex < 0 && actionIndex < 0)
    {
        return m_processor->setControlLinkValue(parameter, notifyObservers, notifyLink, false,
                                                PARI::TEMP);
    }
    return m_processor->setElementControlLinkValue(parameter, patternIndex, segmentIndex,
                                                   actionIndex, false, PARI::TEMP);
}

// State outputs are addressed by id only: element indices are ignored.
void CProcessor::CParameterNotifierAdapter::changeStateOutputRange(
    const PARI::CParameterPtr& parameter, bool notifyObservers, bool notifyLink, int, int, int)
{
    m_processor->setStateOutputRange(parameter, notifyObservers, notifyLink);
}

void CProcessor::CParameterNotifierAdapter::changeStateOutputValue(
    const PARI::CParameterPtr& parameter, bool notifyObservers, bool notifyLink, int, int, int)
{
    m_processor->setStateOutputValue(parameter, notifyObservers, notifyLink);
}

void CProcessor::CParameterNotifierAdapter::stateOutputChanged(int id)
{
    m_processor->notifyStateOutputs(eChangeValue, id);
}

} // namespace USP
