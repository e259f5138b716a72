// The processor's command iterator: the walk through the element tree and the command
// sequences built on it.
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "parameters/PARI/ValueGeneration.h"
#include "pattern_model/USP/AAdvancedElement.h"
#include "pattern_model/USP/AElement.h"
#include "pattern_model/USP/CAction.h"
#include "pattern_model/USP/CControlLink.h"
#include "pattern_model/USP/CElementVector.h"
#include "pattern_model/USP/CMachineControlLink.h"
#include "pattern_model/USP/CSegment.h"
#include "pattern_model/USP/IErrorHandler.h"
#include "pattern_model/USP/IRepeatCondition.h"
#include "pattern_model/USP/LinkGeneration.h"
#include "pattern_model/USP/PropertyGeneration.h"
#include "pattern_processor/USP/CProcessor.h"
#include "pattern_processor/USP/IProcessorObserver.h"
#include "pattern_processor/USP/prefetchAction.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <typeinfo>

namespace USP
{

namespace
{

constexpr int kSecuringType = 31;
constexpr int kBreakType = 32;
constexpr int kWrapType = 35;
constexpr int kConnectingType = 44;
// How many actions beyond those asked for the plain run is tested at once.
constexpr int kPlainRunAhead = 16;

int patternTypeOf(AElement* pattern)
{
    int32_t type = 0;
    if (pattern != nullptr)
    {
        pattern->getOwnLong(PARI::SEW_PATTERN_TYPE, type);
    }
    return type;
}

IRepeatConditionPtr repeatCondition(AElement* element)
{
    IRepeatConditionPtr condition;
    if (dynamic_cast<AAdvancedElement*>(element) != nullptr)
    {
        element->getMyRepeatCondition(condition);
    }
    return condition;
}

bool repeatAnswers(AElement* element)
{
    IRepeatConditionPtr condition = repeatCondition(element);
    return condition.isNull() || !condition->isDone();
}

// An action with nothing of its own beyond its stitch: no properties (so no break, skip or
// segment change of its own) and no links.
bool isPlainAction(AElement* element)
{
    return element != nullptr && typeid(*element) == typeid(CAction) &&
           (element->getPropertySet() == nullptr || element->getPropertyCount() == 0) &&
           element->getControlInputLinks().empty() && element->getStateOutputLinks().empty();
}

// True where the link's reading is its parameter's value, which stands while no value moves
// (no link at all reads the same too).
bool readsItsValue(const IOperand* link)
{
    if (link == nullptr)
    {
        return true;
    }
    const std::type_info& type = typeid(*link);
    return type == typeid(CControlLink) || type == typeid(CMachineControlLink);
}

} // namespace

void CProcessor::summarizePlainActions()
{
    m_plainSummaries.clear();
    // The counts are read before the actions, so a change meanwhile leaves the summary stale.
    m_plainSummaryLinkGeneration = linkGeneration();
    m_plainSummaryPropertyGeneration = propertyGeneration();
    const int patterns = m_combination.isNull() ? 0 : m_combination->getChildCount();
    for (int p = 0; p < patterns; ++p)
    {
        AElement* pattern = m_combination->getChild(p);
        const int segments = pattern != nullptr ? pattern->getChildCount() : 0;
        for (int s = 0; s < segments; ++s)
        {
            AElement* segment = pattern->getChild(s);
            const CElementVector* children =
                segment != nullptr && segment->getType() == AElement::TYPE_SEGMENT
                    ? segment->getChildren()
                    : nullptr;
            if (children == nullptr)
            {
                continue;
            }
            SPlainSummary summary;
            summary.size = static_cast<int>(children->size());
            summary.firstPlain = summary.size > 0 && isPlainAction(children->at(0));
            summary.end = 1;
            while (summary.end < summary.size &&
                   isPlainAction(children->at(static_cast<std::size_t>(summary.end))))
            {
                ++summary.end;
            }
            m_plainSummaries[segment] = summary;
        }
    }
}

const CProcessor::SPlainSummary* CProcessor::plainSummary(const AElement* segment) const
{
    if (m_plainSummaryLinkGeneration != linkGeneration() ||
        m_plainSummaryPropertyGeneration != propertyGeneration())
    {
        return nullptr;
    }
    const auto found = m_plainSummaries.find(segment);
    return found != m_plainSummaries.end() ? &found->second : nullptr;
}

using Iterator = CProcessor::CCommandIterator;

Iterator::CCommandIterator(CProcessor* processor) : m_processor(processor)
{
    m_creator.setProcessor(processor);
}

Iterator::CCommandIterator(CProcessor* processor, const CElementPointer& position,
                           const CCommandCreator& creator)
    : m_creator(creator), m_position(position), m_processor(processor)
{
    m_creator.setProcessor(processor);
}

void Iterator::setProcessor(CProcessor* processor)
{
    m_processor = processor;
    m_creator.setProcessor(processor);
}

bool Iterator::linkDouble(int id, double& value)
{
    return m_processor != nullptr && m_processor->controlLinkDouble(id, value);
}

// ---- position predicates ----

void Iterator::getPosition(int& pattern, int& segment, int& action)
{
    pattern = m_position.getPatternIndex();
    segment = m_position.getSegmentIndex();
    action = m_position.getActionIndex();
}

bool Iterator::isFirstAction()
{
    return m_position.getActionIndex() == 0;
}

bool Iterator::isSecondAction()
{
    return m_position.getActionIndex() == 1;
}

bool Iterator::isLastAction(bool respectFinalize)
{
    AElement* segment = m_position.getSegment();
    if (segment == nullptr || m_position.getActionIndex() < 0)
    {
        return false;
    }
    int last = segment->getChildCount() - 1;
    if (respectFinalize)
    {
        int32_t finalize = 1;
        AElement* pattern = m_position.getPattern();
        if (pattern != nullptr && pattern->getOwnLong(PARI::SEW_FINALIZE_PATTERN, finalize) &&
            finalize == 0)
        {
            last -= 1;
        }
    }
    return m_position.getActionIndex() == last;
}

bool Iterator::isFirstPattern()
{
    return m_position.getPatternIndex() == 0;
}

bool Iterator::isLastPattern()
{
    AElement* combination = m_position.getRoot();
    return combination != nullptr && m_position.getPatternIndex() >= 0 &&
           m_position.getPatternIndex() == combination->getChildCount() - 1;
}

bool Iterator::isFirstSegment()
{
    AElement* pattern = m_position.getPattern();
    if (pattern == nullptr || m_position.getSegmentIndex() < 0)
    {
        return false;
    }
    const int first = pattern->getVerticalMirror(true) ? pattern->getChildCount() - 1 : 0;
    return m_position.getSegmentIndex() == first;
}

bool Iterator::isLastSegment()
{
    AElement* pattern = m_position.getPattern();
    if (pattern == nullptr || m_position.getSegmentIndex() < 0)
    {
        return false;
    }
    const int last = pattern->getVerticalMirror(false) ? 0 : pattern->getChildCount() - 1;
    return m_position.getSegmentIndex() == last;
}

bool Iterator::makeDualLayered(const CCommandPtr& command)
{
    if (command.isNull())
    {
        return false;
    }
    if (command->getKind() == eMove || command->getKind() == eStopSkipMove)
    {
        command->setKind(eMoveDualLayered);
        return true;
    }
    command->setKind(eSewDualLayered);
    return false;
}

// ---- break value ----

int Iterator::getBreakAtEnd()
{
    const int index = m_position.getActionIndex();
    if (index < 0)
    {
        return 0;
    }
    AElement* segment = m_position.getSegment();
    AElement* action = segment != nullptr ? segment->getChild(index) : nullptr;
    if (action == nullptr)
    {
        return 0;
    }
    int32_t value = 0;
    if (action->getOwnLong(PARI::SEW_BREAK_AT_END, value))
    {
        return value;
    }
    if (index != segment->getChildCount() - 1)
    {
        // Every other source of a break below asks for the last action of the segment.
        return 0;
    }
    AElement* pattern = m_position.getPattern();
    const bool lastOfPattern = isLastSegment();
    if (lastOfPattern && pattern->getOwnLong(PARI::SEW_BREAK_AT_END, value))
    {
        return value;
    }
    int candidate = 1;
    if (segment->getOwnLong(PARI::SEW_BREAK_AT_END, value))
    {
        IRepeatConditionPtr condition = repeatCondition(pattern);
        if (condition.isNull())
        {
            return value;
        }
        candidate = value;
    }
    if (!lastOfPattern)
    {
        // Both the repeat and the temporary break below are for the pattern's last action.
        return 0;
    }
    IOperandPtr temporary;
    if (m_processor != nullptr)
    {
        temporary = m_processor->findControlLink(PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END);
    }
    double temporaryValue = 0.0;
    const bool temporaryBreak =
        !temporary.isNull() && temporary->evaluate(&temporaryValue) && temporaryValue != 0.0;
    const bool combinationMode = m_creator.isCombinationMode();
    if (!combinationMode)
    {
        IRepeatConditionPtr condition = repeatCondition(pattern);
        if (!condition.isNull() && !condition->isDone() && lastOfPattern)
        {
            return candidate;
        }
        if (temporaryBreak && lastOfPattern)
        {
            return candidate;
        }
        return 0;
    }
    AElement* combination = m_position.getRoot();
    IRepeatConditionPtr condition = repeatCondition(combination);
    if (!condition.isNull() && !condition->isDone() && lastOfPattern &&
        nextPatternIndex(true) <= m_position.getPatternIndex() && repeatAnswers(pattern) &&
        repeatAnswers(segment))
    {
        return 1;
    }
    if (temporaryBreak && lastOfPattern)
    {
        return 1;
    }
    return 0;
}

// ---- the walk ----

bool Iterator::repeatsFrozen()
{
    return m_creator.getMode() != CCommandCreator::eSeparateMode && m_processor != nullptr &&
           m_processor->isSnapshotMode();
}

int Iterator::nextPatternIndex(bool skipping)
{
    AElement* combination = m_position.getRoot();
    if (combination == nullptr)
    {
        return -1;
    }
    const int count = combination->getChildCount();
    const int start = m_position.getPatternIndex();
    if (count == 0)
    {
        return -1;
    }
    int index = start;
    for (int guard = 0; guard <= count; ++guard)
    {
        int candidate = index + 1;
        if (candidate >= count ||
            (index >= 0 && patternTypeOf(combination->getChild(index)) == kWrapType))
        {
            candidate = 0;
            for (int i = std::min(index, count - 1) - 1; i >= 0; --i)
            {
                if (patternTypeOf(combination->getChild(i)) == kWrapType)
                {
                    candidate = i + 1;
                    break;
                }
            }
        }
        const int type = patternTypeOf(combination->getChild(candidate));
        const bool special = type == kSecuringType || type == kBreakType;
        if (!special || !skipping)
        {
            if (type == kWrapType && candidate != start)
            {
                index = candidate;
                if (!skipping)
                {
                    return candidate;
                }
                continue;
            }
            return candidate;
        }
        if (candidate == start)
        {
            return candidate;
        }
        index = candidate;
    }
    return -1;
}

AElement* Iterator::advance(bool silent)
{
    if (CProcessor::getIteratorPatternMode() && m_processor != nullptr)
    {
        CCommandIterator copy(*this);
        int next = copy.nextPatternIndex(false);
        AElement* combination = m_position.getRoot();
        while (next >= 0 && combination != nullptr &&
               patternTypeOf(combination->getChild(next)) == kSecuringType &&
               next + 1 < combination->getChildCount())
        {
            copy.m_position.setIndices(next, -1, -1);
            next = copy.nextPatternIndex(false);
        }
        if (next >= 0 && combination != nullptr &&
            patternTypeOf(combination->getChild(next)) == kBreakType)
        {
            PARI::CParameterHandle parameter(new PARI::CParameter(
                PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END, new PARI::CVariant(int32_t(1))));
            m_processor->setControlLinkValue(parameter, true, true, true, PARI::TEMP);
        }
    }

    // The usual step, from an action to the next one of its segment, moves the action index
    // alone rather than finding the position again from the combination.
    AElement* stepped = nullptr;
    AElement* segment = m_position.getSegment();
    const int index = m_position.getActionIndex();
    if (segment != nullptr && index >= 0 && index + 1 < segment->getChildCount() &&
        m_position.getCombinationIndex() == 0)
    {
        AElement* current = segment->getChild(index);
        AElement* next = segment->getChild(index + 1);
        if (current != nullptr && next != nullptr && current->getType() == AElement::TYPE_ACTION)
        {
            m_position.setActionIndex(index + 1);
            stepped = next;
        }
    }
    if (stepped == nullptr && !isLastAction(false))
    {
        AElement* target = m_position.getTarget();
        if (target == nullptr)
        {
            m_position.setIndices(-1, -1, -1);
            target = m_position.getTarget();
        }
        else if (target->getType() == AElement::TYPE_ACTION)
        {
            target = m_position.goToNext();
        }
        else if (target->getChildCount() > 0)
        {
            target = target->getVerticalMirror(false) ? m_position.goToLastChild()
                                                      : m_position.goToFirstChild();
        }
        else
        {
            target = m_position.goToNext();
        }
        if (target == nullptr)
        {
            m_position.clear();
        }
    }
    else if (stepped == nullptr)
    {
        std::vector<AElement*> collected;
        const bool combinationMode = m_creator.isCombinationMode();
        if (!silent)
        {
            collected.push_back(m_position.getSegment());
            if (isLastSegment())
            {
                collected.push_back(m_position.getPattern());
            }
        }
        // Climb from the action.
        m_position.goToParent();
        bool stopped = false;
        while (!stopped)
        {
            AElement* element = m_position.getTarget();
            if (element == nullptr)
            {
                break;
            }
            if (!silent)
            {
                element->processPendingChange();
            }
            const int level = element->getType();
            if (!repeatsFrozen())
            {
                const bool again =
                    m_followRepeats && element->isRepeatable() && element->needsRepeat();
                if (again && !(level == AElement::TYPE_PATTERN && combinationMode))
                {
                    stopped = true;
                    break;
                }
                if (level == AElement::TYPE_PATTERN && !combinationMode)
                {
                    stopped = true;
                    break;
                }
                m_creator.setAccumulatedFfy(0.0);
                if (level == AElement::TYPE_PATTERN && combinationMode)
                {
                    const int next = nextPatternIndex(true);
                    if (next > m_position.getPatternIndex())
                    {
                        m_position.setIndices(next, -1, -1);
                        stopped = true;
                        break;
                    }
                    if (next >= 0 && !silent)
                    {
                        collected.push_back(m_position.getRoot());
                    }
                    if (next >= 0)
                    {
                        m_position.setIndices(next, -1, -1);
                        stopped = true;
                        break;
                    }
                }
            }
            if (level == AElement::TYPE_COMBINATION)
            {
                m_position.clear();
                break;
            }
            AElement* owner = element->getParent();
            const bool backwards = owner != nullptr && owner->getVerticalMirror(false);
            CElementPointer probe(m_position);
            AElement* sibling = backwards ? probe.goToPreviousSibling() : probe.goToNextSibling();
            if (sibling != nullptr)
            {
                m_position = probe;
                stopped = true;
                break;
            }
            m_position.goToParent();
        }
        if (!silent)
        {
            // Through the element, which also counts the pass where its counters ask for it.
            for (AElement* element : collected)
            {
                if (element != nullptr)
                {
                    element->updateRepeatCondition();
                }
            }
        }
    }

    AElement* target = stepped != nullptr ? stepped : m_position.getTarget();
    if (target != nullptr && target->getType() == AElement::TYPE_PATTERN && !repeatsFrozen())
    {
        const int type = patternTypeOf(target);
        if (type == kSecuringType || type == kWrapType)
        {
            int next = nextPatternIndex(true);
            m_position.setIndices(next < 0 ? 0 : next, -1, -1);
            target = m_position.getTarget();
        }
    }
    if (target == nullptr)
    {
        m_position.setIndices(-1, -1, -1);
        m_position.clear();
    }
    return target;
}

void Iterator::orFlags(bool& lastPattern, bool& lastAction, bool& lastActionOfPattern)
{
    lastPattern = lastPattern || isLastPattern();
    if (lastAction && lastActionOfPattern)
    {
        return;
    }
    const bool last = isLastAction(false);
    lastAction = lastAction || last;
    lastActionOfPattern = lastActionOfPattern || (last && isLastSegment());
}

void Iterator::tellObservers(const CCommandPtr& command, bool silent)
{
    if (!silent && m_processor != nullptr)
    {
        m_processor->notifyCommand(command);
    }
}

// A plain stitch may be made in the command out held: true when it was.
inline bool Iterator::takePlainStep(CCommandPtr& out, bool silent, bool updatingFadeAndBreak,
                                    bool& lastPattern)
{
    if (!stepToPlainAction(out, silent, updatingFadeAndBreak))
    {
        return false;
    }
    tellObservers(out, silent);
    // The action is not its segment's last, so only the pattern's flag can change.
    lastPattern = lastPattern || isLastPattern();
    return true;
}

void Iterator::getNextCommand(CCommandPtr& out, bool silent, bool updatingFadeAndBreak,
                              bool& lastPattern, bool& lastAction, bool& lastActionOfPattern)
{
    if (!takePlainStep(out, silent, updatingFadeAndBreak, lastPattern))
    {
        takeNextCommand(out, silent, updatingFadeAndBreak, lastPattern, lastAction,
                        lastActionOfPattern);
    }
}

void Iterator::takeNextCommand(CCommandPtr& out, bool silent, bool updatingFadeAndBreak,
                               bool& lastPattern, bool& lastAction, bool& lastActionOfPattern)
{
    out = CCommandPtr();
    if (m_processor != nullptr && !m_processor->isProcessed() && !silent)
    {
        IErrorHandler* handler = m_processor->getErrorHandler();
        if (handler != nullptr)
        {
            handler->error(26, "CProcessor::getNextCommand()");
        }
        tellObservers(out, false);
        orFlags(lastPattern, lastAction, lastActionOfPattern);
        return;
    }
    AElement* element = m_position.getTarget();
    if (element != nullptr)
    {
        m_creator.setCurrentElement(element, this);
        m_creator.getNext(out, silent, updatingFadeAndBreak);
        if (!out.isNull())
        {
            tellObservers(out, silent);
            orFlags(lastPattern, lastAction, lastActionOfPattern);
            return;
        }
    }
    element = advance(silent);
    if (element == nullptr)
    {
        tellObservers(out, silent);
        orFlags(lastPattern, lastAction, lastActionOfPattern);
        return;
    }
    m_creator.setCurrentElement(element, this);
    m_creator.getNext(out, silent, updatingFadeAndBreak);
    tellObservers(out, silent);
    orFlags(lastPattern, lastAction, lastActionOfPattern);
}

bool Iterator::stepToPlainAction(CCommandPtr& out, bool silent, bool updatingFadeAndBreak)
{
    m_plainStep = false;
    m_plainStepRead = false;
    if (m_processor == nullptr || CProcessor::getIteratorPatternMode() ||
        m_position.getCombinationIndex() != 0 || !m_processor->m_processed)
    {
        return false;
    }
    const int index = m_position.getActionIndex();
    AElement* segment = m_creator.getCurrentSegment();
    if (index < 1 || segment == nullptr || segment != m_position.getSegment())
    {
        return false;
    }
    const CElementVector* children = segment->getChildren();
    if (children == nullptr || static_cast<std::size_t>(index) + 3 > children->size())
    {
        return false;
    }
    // The current action's command is made and nothing follows it: advance steps on to the
    // next action of the segment, which makes a plain stitch.
    AElement* current = children->at(static_cast<std::size_t>(index));
    AElement* next = children->at(static_cast<std::size_t>(index) + 1);
    if (current == nullptr || current != m_creator.getCurrentElement() ||
        current->getType() != AElement::TYPE_ACTION || m_creator.hasNext() ||
        !plainActions(segment, *children, index + 1, index + 1))
    {
        return false;
    }
    m_position.setActionIndex(index + 1);
    // A large combination's walk meets each action once, cold: the one it meets a few steps on
    // is asked for now (the plain runs are mostly known from the processed tree, untested),
    // near the segment's end in the next segment.
    const std::size_t ahead = static_cast<std::size_t>(index) + 1 + kPlainRunAhead;
    if (ahead < children->size())
    {
        prefetchAction(children->at(ahead));
    }
    else
    {
        prefetchNextSegment(segment, ahead - children->size());
    }
    // A fade look-ahead's copy takes a few steps only: it reads the needle range itself. The
    // processor's own walk finds its segment's readings kept on most steps: that test inline.
    const SPlainReadings& kept = m_plainReadings;
    const SPlainReadings* readings = nullptr;
    if (m_creator.getMode() != CCommandCreator::eLookAheadMode)
    {
        const bool ownKept = kept.own && kept.segment == segment && kept.processor == m_processor &&
                             &m_processor->m_iterator == this &&
                             kept.linkGeneration == linkGeneration() &&
                             kept.valueGeneration == PARI::valueGeneration();
        readings = !ownKept ? plainReadings() : kept.usable ? &kept : nullptr;
    }
    if (m_creator.makePlainStitch(next, this, readings != nullptr ? readings->range : nullptr, out))
    {
        m_plainStep = true;
        m_plainStepRead = readings != nullptr;
    }
    else
    {
        m_creator.setCurrentElement(next, this);
        m_creator.getNext(out, silent, updatingFadeAndBreak);
    }
    return true;
}

namespace
{

// One step of asking for what a walk reads of a segment's links when it enters the segment:
// the link tables, then the links, then their parameters, each step reading only what the one
// before asked for, so that no step waits for memory.
void prefetchLinks(const AElement::LinkVector& links, std::size_t stage)
{
    if (stage == 0)
    {
        prefetchLines(links.data(), links.size() * sizeof(AElement::LinkEntry));
        return;
    }
    for (const AElement::LinkEntry& entry : links)
    {
        const IOperand* link = entry.second.get();
        if (stage == 1)
        {
            __builtin_prefetch(link);
        }
        else if (const PARI::CParameter* parameter = link->parameterInPlace())
        {
            __builtin_prefetch(parameter);
        }
    }
}

} // namespace

// Asks, ahead of the walk, for the action at `index` of the segment after the walk's one in the
// pattern, and over the first steps for what entering that segment reads first: the segment,
// its link tables, links and their parameters. A large combination's walk finds them far from
// the cache otherwise. A pattern sewn backwards is not followed (the requests are only lost).
[[gnu::noinline]] void Iterator::prefetchNextSegment(AElement* segment, std::size_t index)
{
    AElement* pattern = segment->getParent();
    const int next = m_position.getSegmentIndex() + 1;
    if (pattern == nullptr || next < 1 || next >= pattern->getChildCount())
    {
        return;
    }
    AElement* following = pattern->getChild(next);
    if (following == nullptr)
    {
        return;
    }
    switch (index)
    {
    case 0:
        prefetchLines(following, sizeof(CSegment));
        break;
    case 2:
    case 4:
    case 6:
        prefetchLinks(following->getControlInputLinks(), (index - 2) / 2);
        prefetchLinks(following->getStateOutputLinks(), (index - 2) / 2);
        break;
    default:
        break;
    }
    const CElementVector* children = following->getChildren();
    if (children != nullptr && index < children->size())
    {
        prefetchAction(children->at(index));
    }
}

inline const Iterator::SPlainReadings* Iterator::plainReadings()
{
    if (m_processor == nullptr)
    {
        return nullptr;
    }
    // The usual cases, asked several times a command: the processor's own walk in a segment
    // whose readings are kept, or another walk (a snapshot's) while the processor's stands still.
    const SPlainReadings& readings = m_plainReadings;
    if (readings.processor != m_processor || readings.linkGeneration != linkGeneration() ||
        readings.valueGeneration != PARI::valueGeneration())
    {
        return readPlainReadings();
    }
    const CElementPointer& at = m_processor->m_iterator.m_position;
    const bool kept = &at == &m_position
                          ? readings.own && readings.segment == m_creator.getCurrentSegment()
                          : !readings.own && readings.segment == at.getRoot() &&
                                readings.where[0] == at.getCombinationIndex() &&
                                readings.where[1] == at.getPatternIndex() &&
                                readings.where[2] == at.getSegmentIndex() &&
                                readings.where[3] == at.getActionIndex();
    if (kept)
    {
        return readings.usable ? &readings : nullptr;
    }
    return readPlainReadings();
}

[[gnu::noinline]] const Iterator::SPlainReadings* Iterator::readPlainReadings()
{
    // The processor finds links at its own walk's position: for that walk, any plain action of
    // the segment (whose links are the segment's); for another walk, wherever that one stands.
    const CElementPointer& at = m_processor->m_iterator.m_position;
    const bool own = &at == &m_position;
    const AElement* segment = own ? m_creator.getCurrentSegment() : at.getRoot();
    SPlainReadings& readings = m_plainReadings;
    // The counts are read before the links, so a change meanwhile leaves the readings stale.
    const uint32_t links = linkGeneration();
    const uint64_t values = PARI::valueGeneration();
    if (readings.processor == m_processor && readings.segment == segment &&
        readings.linkGeneration == links && readings.valueGeneration == values &&
        readings.own == own &&
        (own ||
         (readings.where[0] == at.getCombinationIndex() &&
          readings.where[1] == at.getPatternIndex() && readings.where[2] == at.getSegmentIndex() &&
          readings.where[3] == at.getActionIndex())))
    {
        return readings.usable ? &readings : nullptr;
    }
    readings = SPlainReadings();
    readings.processor = m_processor;
    readings.segment = segment;
    readings.own = own;
    if (!own)
    {
        readings.where[0] = at.getCombinationIndex();
        readings.where[1] = at.getPatternIndex();
        readings.where[2] = at.getSegmentIndex();
        readings.where[3] = at.getActionIndex();
    }
    readings.linkGeneration = links;
    readings.valueGeneration = values;
    bool usable = true;
    auto read = [&](int id, double& value) {
        usable = usable && readsItsValue(m_processor->linkAt(id, false));
        return linkDouble(id, value);
    };
    usable = readsItsValue(m_processor->linkAt(PARI::SEW_MACHINE_RANGE_X, false));
    m_processor->getMachineXRange(readings.range[0], readings.range[1]);
    read(PARI::SEW_SKIP_STITCHES_COUNT, readings.skipCount);
    double distance = 1.0;
    if (read(PARI::TAV_FADE_DISTANCE_TO_STOP, distance))
    {
        readings.fadeCount = static_cast<int>(distance);
        if (readings.fadeCount > 1)
        {
            readings.fadeCount -= 1;
        }
    }
    // As orientationAngle adds them.
    double value = 0.0;
    if (read(PARI::SEW_PATTERN_ORIENTATION_ANGLE, value))
    {
        readings.angle += value;
    }
    if (read(PARI::SEW_COMBINATION_ORIENTATION_ANGLE, value))
    {
        readings.angle += value;
    }
    double sideways = 0.0;
    readings.sideways = read(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, sideways) && sideways != 0.0;
    readings.temporaryBreak = m_processor->linkAt(PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END, false);
    usable = usable && readsItsValue(readings.temporaryBreak);
    readings.temporaryBreakInPlace = readings.temporaryBreak != nullptr &&
                                     readings.temporaryBreak->parameterInPlace() != nullptr;
    readings.usable = usable && links == linkGeneration() && values == PARI::valueGeneration();
    return readings.usable ? &readings : nullptr;
}

// plainActionsAhead's test, for actions ahead that have no properties at all.
bool Iterator::plainAhead(int count)
{
    const int index = m_position.getActionIndex();
    AElement* segment = m_creator.getCurrentSegment();
    if (index < 1 || m_creator.hasNext() || segment == nullptr)
    {
        return false;
    }
    const CElementVector* children = segment->getChildren();
    if (children == nullptr || index + count > static_cast<int>(children->size()) - 2 ||
        children->at(static_cast<std::size_t>(index)) != m_creator.getCurrentElement())
    {
        return false;
    }
    return count < 1 || plainActions(segment, *children, index + 1, index + count);
}

inline bool Iterator::plainAheadOfPlainStep(int count)
{
    const SPlainRun& run = m_plainRun;
    const int index = m_position.getActionIndex();
    if (count >= 1 && index + 1 >= run.from && index + count < run.end &&
        index + count <= run.size - 2 && run.segment == m_creator.getCurrentSegment() &&
        run.linkGeneration == linkGeneration() && run.propertyGeneration == propertyGeneration())
    {
        return true;
    }
    return plainAhead(count);
}

inline bool Iterator::plainActions(const AElement* segment, const CElementVector& children,
                                   int first, int last)
{
    const SPlainRun& run = m_plainRun;
    if (first >= run.from && last < run.end && run.segment == segment &&
        run.linkGeneration == linkGeneration() && run.propertyGeneration == propertyGeneration())
    {
        return true;
    }
    return extendPlainRun(segment, children, first, last);
}

[[gnu::noinline]] bool Iterator::extendPlainRun(const AElement* segment,
                                                const CElementVector& children, int first, int last)
{
    SPlainRun& run = m_plainRun;
    const uint32_t links = linkGeneration();
    const uint32_t properties = propertyGeneration();
    if (run.segment != segment || run.linkGeneration != links ||
        run.propertyGeneration != properties || first < run.from || first > run.end)
    {
        run.segment = segment;
        run.linkGeneration = links;
        run.propertyGeneration = properties;
        run.from = first;
        run.end = first;
        run.size = static_cast<int>(children.size());
        // Entering a segment: the run the processed tree found, where it reaches the action.
        const CProcessor::SPlainSummary* summary =
            m_processor != nullptr ? m_processor->plainSummary(segment) : nullptr;
        if (summary != nullptr && summary->size == run.size && first >= 1 && first <= summary->end)
        {
            run.from = 1;
            run.end = summary->end;
        }
    }
    // A walk asks for one action more at each step: the run is taken a few actions further
    // than asked, so most steps find it kept.
    const int ahead =
        std::max(last, std::min(last + kPlainRunAhead, static_cast<int>(children.size()) - 1));
    while (run.end <= ahead)
    {
        if (!isPlainAction(children.at(static_cast<std::size_t>(run.end))))
        {
            return run.end > last;
        }
        ++run.end;
    }
    // The actions the next extension will test are asked for now: a large combination's walk
    // meets each action's element once, cold, and by then they are in the cache.
    const std::size_t next = static_cast<std::size_t>(run.end);
    const std::size_t stop = std::min(next + kPlainRunAhead, children.size());
    for (std::size_t i = next; i < stop; ++i)
    {
        prefetchAction(children.at(i));
    }
    return true;
}

bool Iterator::rewind(int patternIndex, int segmentIndex, int actionIndex, bool silent)
{
    if (segmentIndex < 0 && actionIndex < 0)
    {
        m_counter = -1;
    }
    // Only the sewing walk's own rewind abandons what the processor holds for it: a copy
    // rewound for a look-ahead or a snapshot must not cut a feed step short.
    if (m_processor != nullptr && m_processor->getIterator() == this)
    {
        m_processor->dropPendingCommands();
    }
    CElementPointer old(m_position);
    if (!silent && m_processor != nullptr && m_creator.isCombinationMode() && !repeatsFrozen() &&
        m_position.getPatternIndex() >= 0 && patternIndex == -1)
    {
        AElement* combination = m_position.getRoot();
        int target = -1;
        for (int i = m_position.getPatternIndex() - 1; i >= 0; --i)
        {
            if (patternTypeOf(combination->getChild(i)) == kWrapType)
            {
                target = i;
                break;
            }
        }
        m_position.setIndices(target, -1, -1);
        combination->restartRepeatCondition();
    }
    else
    {
        m_position.setIndices(patternIndex, segmentIndex, actionIndex);
    }
    AElement* target = m_position.getTarget();
    if (target != nullptr && !silent && m_processor != nullptr)
    {
        m_processor->scopeTransition(old, m_position);
        AElement* combination = m_position.getRoot();
        IErrorHandler* handler = m_processor->getErrorHandler();
        if (combination != nullptr && !combination->setEnabled(true, false) && handler != nullptr)
        {
            std::string title;
            combination->getTitle(title);
            handler->warning(6, ("CProcessor::rewind()   " + title).c_str());
        }
    }
    const bool combinationMode =
        m_processor != nullptr ? m_processor->isCombinationMode() : m_creator.isCombinationMode();
    double min = m_creator.getXMin();
    double max = m_creator.getXMax();
    m_creator.reset(combinationMode);
    m_creator.setProcessor(m_processor);
    if (m_processor != nullptr)
    {
        m_processor->computeXRange(min, max);
    }
    m_creator.setXRange(min, max);
    if (target != nullptr)
    {
        const int p = m_position.getPatternIndex();
        const int s = m_position.getSegmentIndex();
        const int a = m_position.getActionIndex();
        const int levels[4][3] = {{-1, -1, -1}, {p, -1, -1}, {p, s, -1}, {p, s, a}};
        for (const auto& level : levels)
        {
            AElement* element = m_position.resolve(level[0], level[1], level[2]);
            if (element != nullptr && element == target &&
                element->getType() == AElement::TYPE_ACTION)
            {
                passOverActionsBefore(element);
            }
            if (element != nullptr)
            {
                m_creator.setCurrentElement(element, this);
            }
            if (element == target)
            {
                break;
            }
        }
    }
    return target != nullptr;
}

void Iterator::passOverActionsBefore(AElement* action)
{
    AElement* segment = action->getParent();
    if (segment == nullptr)
    {
        return;
    }
    // In sewing order: a segment mirrored vertically is sewn from its last action.
    const bool backwards = segment->getVerticalMirror(false);
    const int count = segment->getChildCount();
    int index = -1;
    for (int i = 0; i < count; ++i)
    {
        if (segment->getChild(i) == action)
        {
            index = i;
            break;
        }
    }
    if (index < 0)
    {
        return;
    }
    const int step = backwards ? -1 : 1;
    for (int i = backwards ? count - 1 : 0; i != index; i += step)
    {
        AElement* before = segment->getChild(i);
        if (before != nullptr)
        {
            m_creator.setCurrentElement(before, this);
            m_creator.passOver(before);
        }
    }
}

// ---- sequences ----

void Iterator::getNextCommandWithBreak(CCommandPtr& out, bool silent, bool updatingFadeAndBreak,
                                       bool& lastPattern, bool& lastAction,
                                       bool& lastActionOfPattern)
{
    getNextCommand(out, silent, updatingFadeAndBreak, lastPattern, lastAction, lastActionOfPattern);
    tagBreak(out);
}

void Iterator::tagBreak(const CCommandPtr& out)
{
    // A plain action in its segment's middle has no break of its own, and the other sources
    // of a break ask for the segment's last action.
    if (out.isNull() || m_creator.hasNext() || m_plainStep)
    {
        return;
    }
    if (out->getMyBreakAtEnd() == 0)
    {
        const int value = getBreakAtEnd();
        if (value != 0)
        {
            out->setMyBreakAtEnd(value);
            out->setMyFadeAndBreak(false);
        }
    }
}

// True where the next `count` steps of the walk plainly move on to the following actions of
// the current segment: the current action's command is made, none of those actions is the
// second of its pattern's first segment, the segment's last one or one with a break of its own.
// Such steps make plain stitches without a break, so the fade look-ahead need not walk them.
bool Iterator::plainActionsAhead(int count)
{
    if (CProcessor::getIteratorPatternMode() && m_processor != nullptr)
    {
        return false;
    }
    const int index = m_position.getActionIndex();
    // From a segment's first action the next step makes its second, which starts the securing
    // stitches only in the pattern's first segment; elsewhere it is stitched as any other.
    if (index < 0 || (index == 0 && m_creator.isInFirstSegment()) || m_creator.hasNext())
    {
        return false;
    }
    AElement* segment = m_position.getSegment();
    if (segment == nullptr)
    {
        return false;
    }
    AElement* action = segment->getChild(index);
    if (action == nullptr || action->getType() != AElement::TYPE_ACTION ||
        m_creator.getCurrentElement() != action)
    {
        return false;
    }
    if (index + count > segment->getChildCount() - 2)
    {
        return plainAcrossSegmentEnd(segment, index, count);
    }
    for (int i = index + 1; i <= index + count; ++i)
    {
        AElement* next = segment->getChild(i);
        int32_t value = 0;
        if (next == nullptr || next->getType() != AElement::TYPE_ACTION ||
            next->getOwnLong(PARI::SEW_BREAK_AT_END, value))
        {
            return false;
        }
    }
    return true;
}

// plainActionsAhead's test where the steps run past the segment's end: the segment's remaining
// actions, then the origin of the pattern's next segment and its first actions. Only for plain
// actions between two middle segments of a pattern that is walked forwards and repeats neither
// segment: there a break can come from an action's or the segment's own break alone, and the
// securing and closing stitches belong to the pattern's first and last segments. The segment
// origin may make no command of its own, so `count` of the next segment's actions are tested.
bool Iterator::plainAcrossSegmentEnd(AElement* segment, int index, int count)
{
    AElement* pattern = m_position.getPattern();
    const int segmentIndex = m_position.getSegmentIndex();
    if (pattern == nullptr || segment->getParent() != pattern || segmentIndex < 0 ||
        m_position.getCombinationIndex() != 0 || pattern->getVerticalMirror(true) ||
        pattern->getVerticalMirror(false) || segmentIndex + 1 >= pattern->getChildCount() - 1 ||
        segment->isRepeatable() || segment->getVerticalMirror(false))
    {
        return false;
    }
    int32_t value = 0;
    if (segment->getOwnLong(PARI::SEW_BREAK_AT_END, value))
    {
        return false;
    }
    AElement* next = pattern->getChild(segmentIndex + 1);
    if (next == nullptr || next->getType() != AElement::TYPE_SEGMENT ||
        next->getVerticalMirror(false) || next->getChildCount() <= count)
    {
        return false;
    }
    const int size = segment->getChildCount();
    // The processed tree's summaries answer where they hold and reach far enough.
    const CProcessor::SPlainSummary* here =
        m_processor != nullptr ? m_processor->plainSummary(segment) : nullptr;
    const CProcessor::SPlainSummary* there =
        m_processor != nullptr ? m_processor->plainSummary(next) : nullptr;
    if (here != nullptr && there != nullptr && here->size == size &&
        there->size == next->getChildCount() && index >= 0 &&
        (here->end == size || here->end > index))
    {
        return here->end == size && (count <= 0 || (there->firstPlain && count - 1 < there->end));
    }
    for (int i = index + 1; i < size; ++i)
    {
        if (!isPlainAction(segment->getChild(i)))
        {
            return false;
        }
    }
    for (int i = 0; i < count; ++i)
    {
        if (!isPlainAction(next->getChild(i)))
        {
            return false;
        }
    }
    return true;
}

void Iterator::fadeLookAhead(const CCommandPtr& command)
{
    if (command.isNull() || command->getMyBreakAtEnd() != 0)
    {
        return;
    }
    double distance = 1.0;
    int n = 1;
    if (linkDouble(PARI::TAV_FADE_DISTANCE_TO_STOP, distance))
    {
        n = static_cast<int>(distance);
        if (n > 1)
        {
            n -= 1;
        }
    }
    if (n <= 0 || plainActionsAhead(n))
    {
        return;
    }
    CCommandIterator copy(*this);
    copy.m_creator.setMode(CCommandCreator::eLookAheadMode);
    for (int i = 0; i < n; ++i)
    {
        CCommandPtr next;
        bool a = false;
        bool b = false;
        bool c = false;
        copy.getNextCommandWithBreak(next, true, true, a, b, c);
        if (!next.isNull() && next->getMyBreakAtEnd() != 0)
        {
            double insert = 0.0;
            const bool securing = linkDouble(PARI::SEW_INSERT_SECURING_STITCHES, insert) &&
                                  insert != 0.0 && !m_creator.hasEndPasses();
            command->setMyFadeAndBreak(!securing);
            return;
        }
    }
}

bool Iterator::applySkipStitches(int count, int counter, const CCommandPtr& command,
                                 bool fromStopSkip)
{
    if (command.isNull() || count <= 0)
    {
        return false;
    }
    if (count == 1)
    {
        if (counter % 2 != 0 && !fromStopSkip)
        {
            command->setKind(eMove);
        }
        return false;
    }
    if (counter % (count + 1) != 0)
    {
        command->setKind(eMove);
        return fromStopSkip;
    }
    return false;
}

void Iterator::getNextUpdatedAssembledSewCommand(CCommandPtr& out, bool absorbStart,
                                                 bool& lastPattern, bool& lastAction,
                                                 bool& lastActionOfPattern)
{
    getNextCommandWithBreak(out, true, false, lastPattern, lastAction, lastActionOfPattern);
    if (out.isNull())
    {
        return;
    }
    auto next = [&]() {
        CCommandPtr command;
        getNextCommand(command, true, false, lastPattern, lastAction, lastActionOfPattern);
        return command;
    };
    if (!m_creator.isNoAssembling())
    {
        int kind = out->getKind();
        if (kind == eCombinationOrigin)
        {
            out->incrementValues(next());
            kind = ePatternOrigin;
        }
        if (kind == ePatternOrigin)
        {
            out->incrementValues(next());
            kind = eSegmentOrigin;
        }
        if (kind == eSegmentOrigin)
        {
            out->incrementValues(next());
            out->setKind(eSewOrigin);
            kind = eStartSkip;
        }
        if (kind == eStartSkip)
        {
            CCommandPtr following = next();
            if (!absorbStart)
            {
                if (!following.isNull())
                {
                    out->setMyFFX(following->getMyFFX());
                    out->setMyFFY(following->getMyFFY());
                }
            }
            else
            {
                out->incrementValues(following);
            }
        }
        else if (kind == eStopSkip || kind == eStopSkipMove)
        {
            // A run that meets the end of the tree ends there with what it folded.
            for (int i = 0; i <= m_maximumSkipRun; ++i)
            {
                CCommandPtr following = next();
                if (following.isNull())
                {
                    break;
                }
                const bool start = following->getKind() == eStartSkip;
                out->incrementValues(following);
                if (start)
                {
                    break;
                }
            }
            out->setKind(kind == eStopSkipMove ? eMove : eSew);
        }
    }
    double count = 0.0;
    linkDouble(PARI::SEW_SKIP_STITCHES_COUNT, count);
    applySkipStitches(static_cast<int>(count), m_counter, out, false);
}

bool Iterator::makeSewCommand(CCommandPtr& out, bool silent, bool& lastPattern, bool& lastAction,
                              bool& lastActionOfPattern)
{
    getNextCommandWithBreak(out, silent, false, lastPattern, lastAction, lastActionOfPattern);
    return finishSewCommand(out, silent, lastPattern, lastAction, lastActionOfPattern);
}

bool Iterator::finishSewCommand(const CCommandPtr& out, bool silent, bool& lastPattern,
                                bool& lastAction, bool& lastActionOfPattern)
{
    if (out.isNull())
    {
        return false;
    }
    auto next = [&]() {
        CCommandPtr command;
        getNextCommand(command, silent, false, lastPattern, lastAction, lastActionOfPattern);
        return command;
    };
    int kind = out->getKind();
    if (kind == eCombinationOrigin || kind == ePatternOrigin || kind == eSegmentOrigin ||
        kind == eStartSkip)
    {
        double before = out->getMyAbsX();
        auto absorb = [&](const CCommandPtr& following) {
            before = out->getMyAbsX();
            out->incrementValues(following);
            if (!following.isNull())
            {
                out->setMyAbsX(following->getMyAbsX());
            }
        };
        if (kind == eCombinationOrigin)
        {
            absorb(next());
            kind = ePatternOrigin;
        }
        if (kind == ePatternOrigin)
        {
            absorb(next());
            kind = eSegmentOrigin;
        }
        if (kind == eSegmentOrigin)
        {
            absorb(next());
            out->setKind(eSewOrigin);
        }
        absorb(next());
        const double produced = out->getMyAbsX();
        out->setMyAbsX(before);
        m_myLastAbsX = produced;
        return false;
    }
    if (kind == eStopSkip || kind == eStopSkipMove)
    {
        for (int i = 0; i <= m_maximumSkipRun; ++i)
        {
            CCommandPtr following = next();
            if (following.isNull())
            {
                break;
            }
            const bool start = following->getKind() == eStartSkip;
            out->incrementValues(following);
            out->setMyAbsX(following->getMyAbsX());
            if (start)
            {
                break;
            }
        }
        const double finalX = out->getMyAbsX();
        const double former = m_myLastAbsX;
        out->setKind(kind == eStopSkipMove ? eMove : eSew);
        out->setMyRelX(kind == eStopSkipMove ? 0.0 : finalX - former);
        m_myLastAbsX = finalX;
        out->setMyAbsX(former);
        return true;
    }
    const double own = out->getMyAbsX();
    out->setMyAbsX(m_myLastAbsX);
    m_myLastAbsX = own;
    return false;
}

void Iterator::getNextDualLayeredCommand(CCommandPtr& out, bool silent, bool& lastPattern,
                                         bool& lastAction, bool& lastActionOfPattern)
{
    // makeSewCommand's way, with the usual step, a plain stitch, taken here directly: it has no
    // break of its own and only swaps its X with the last one.
    bool fromStopSkip = false;
    const bool plainStep = takePlainStep(out, silent, false, lastPattern);
    if (!plainStep)
    {
        takeNextCommand(out, silent, false, lastPattern, lastAction, lastActionOfPattern);
    }
    if (plainStep && m_plainStep && out->getKind() == eSew)
    {
        const double own = out->getMyAbsX();
        out->setMyAbsX(m_myLastAbsX);
        m_myLastAbsX = own;
    }
    else
    {
        tagBreak(out);
        fromStopSkip = finishSewCommand(out, silent, lastPattern, lastAction, lastActionOfPattern);
    }
    if (out.isNull())
    {
        return;
    }
    // After a plain step the links are those kept for the segment's plain actions: the ones
    // the step read while nothing has moved since (an observer told of the command may have).
    const SPlainReadings* plain = nullptr;
    if (m_plainStep && !fromStopSkip)
    {
        const SPlainReadings& kept = m_plainReadings;
        plain = m_plainStepRead && kept.own && kept.segment == m_creator.getCurrentSegment() &&
                        kept.linkGeneration == linkGeneration() &&
                        kept.valueGeneration == PARI::valueGeneration()
                    ? &kept
                    : plainReadings();
    }
    double count = 0.0;
    if (plain != nullptr)
    {
        count = plain->skipCount;
    }
    else
    {
        linkDouble(PARI::SEW_SKIP_STITCHES_COUNT, count);
    }
    applySkipStitches(static_cast<int>(count), m_counter, out, fromStopSkip);
    if (fromStopSkip && out->getKind() != eMove)
    {
        m_counter = 0;
    }
    ++m_counter;
    if (plain == nullptr || out->getMyBreakAtEnd() != 0 || !plainAheadOfPlainStep(plain->fadeCount))
    {
        fadeLookAhead(out);
        // The look-ahead walks a copy; what it read may have moved a value.
        plain = plain != nullptr ? plainReadings() : nullptr;
    }
    bool temporaryBreak = false;
    if (!silent && m_processor != nullptr)
    {
        if (plain == nullptr)
        {
            temporaryBreak = temporaryBreakMayChange(out);
        }
        else if (plain->temporaryBreak == nullptr)
        {
            temporaryBreak = false;
        }
        else if (plain->temporaryBreakInPlace && !out->getMyFadeAndBreak() &&
                 out->getMyBreakAtEnd() == 0)
        {
            temporaryBreak = m_temporaryBreakSet;
        }
        else
        {
            temporaryBreak = temporaryBreakMayChange(out);
        }
    }
    if (temporaryBreak)
    {
        serveTemporaryBreak(out);
        // An observer told of the value may have moved others.
        plain = plain != nullptr ? plainReadings() : nullptr;
    }
    if (out->getMyIsConcatenationStitch() &&
        patternTypeOf(m_creator.getCurrentPattern()) == kConnectingType)
    {
        out->setKind(eMove);
    }
    makeDualLayered(out);
    if (!silent)
    {
        if (!out->getMyIsConcatenationStitch())
        {
            out->setMyAngle(plain != nullptr         ? plain->angle
                            : m_processor != nullptr ? m_processor->orientationAngle()
                                                     : 0.0);
        }
        if (plain == nullptr || (!plain->sideways && out->getMyAngle() != 0.0))
        {
            rotate(out);
        }
    }
}

// Sets or clears the temporary break's link for the command, and tells its observers.
void Iterator::serveTemporaryBreak(const CCommandPtr& out)
{
    // Held: an observer told of the value may let go of the link.
    IOperandPtr operand(m_processor->linkAt(PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END, false));
    if (operand.isNull())
    {
        return;
    }
    PARI::CParameterHandle parameter = operand->getParameter();
    auto value = [&]() {
        return PARI::CParameter::hasValue(parameter, PARI::TEMP, true)
                   ? parameter->getValue(PARI::TEMP, true)->getLong()
                   : 0;
    };
    auto set = [&](int32_t v) {
        parameter->setTempValue(new PARI::CVariant(v));
        operand->notify();
    };
    if (parameter.isNull())
    {
        return;
    }
    if (out->getMyFadeAndBreak())
    {
        if (value() != 1)
        {
            m_temporaryBreakSet = true;
            set(1);
        }
    }
    else if (m_temporaryBreakSet)
    {
        m_temporaryBreakSet = false;
        if (value() != 0)
        {
            set(0);
        }
    }
    if (out->getMyBreakAtEnd() != 0 && value() != 0)
    {
        set(0);
    }
}

// False where the temporary break's link plainly keeps its value for this command, read without
// taking a count (most commands): then nothing below would set it or note it as set.
bool Iterator::temporaryBreakMayChange(const CCommandPtr& command)
{
    IOperand* link = m_processor->linkAt(PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END, false);
    if (link == nullptr)
    {
        return false;
    }
    const PARI::CParameter* held = link->parameterInPlace();
    if (held == nullptr)
    {
        // Not a link holding its own parameter: take the usual way.
        return true;
    }
    const bool fadeAndBreak = command->getMyFadeAndBreak();
    const bool breakAtEnd = command->getMyBreakAtEnd() != 0;
    if (!fadeAndBreak && !breakAtEnd)
    {
        // The value is not asked for.
        return m_temporaryBreakSet;
    }
    const PARI::CVariant* variant = held->getValue(PARI::TEMP, true);
    const int32_t value = variant == nullptr || variant->isEmpty() ? 0 : variant->getLong();
    if (fadeAndBreak)
    {
        return value != 1 || (breakAtEnd && value != 0);
    }
    return m_temporaryBreakSet || value != 0;
}

void Iterator::rotate(const CCommandPtr& command)
{
    // A command without an angle stays as it is whatever the link says.
    if (command.isNull() || command->getMyAngle() == 0.0)
    {
        return;
    }
    double sideways = 0.0;
    if (linkDouble(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, sideways) && sideways != 0.0)
    {
        return;
    }
    float angle = static_cast<float>(command->getMyAngle());
    command->setMyAngle(0.0);
    while (angle > 360.0F)
    {
        angle -= 360.0F;
    }
    angle = 360.0F - angle;
    const double pi = 2.0 * std::asin(1.0);
    const double r = static_cast<double>(angle) * pi / 180.0;
    const double c = std::cos(r);
    const double s = std::sin(r);
    const bool noRelX = command->getMyIsConcatenationStitch() && command->getMyIsConnectingStitch();
    const double absX = command->getMyAbsX();
    const double relX = noRelX ? 0.0 : command->getMyRelX();
    const double ffx = command->getMyFFX();
    const double ffy = command->getMyFFY();
    // (relX + feed X, feed Y) turns by the angle: feed X and relative X share one sign.
    const double newAbsX = c * absX;
    const double newRelX = c * relX;
    const double newFfx = c * ffx + s * ffy;
    const double newFfy = c * ffy - s * ffx - s * relX;
    command->setMyAbsX(newAbsX);
    command->setMyRelX(newRelX);
    command->setMyFFX(newFfx);
    command->setMyFFY(newFfy);
}

} // namespace USP
