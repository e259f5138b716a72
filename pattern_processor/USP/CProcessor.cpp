// The processor's life cycle: the singleton, start (machine links rebuilt), setCombination
// with its initialisation, reset, rewind and the command getters' state checks. Everything
// runs on the sewing controller's thread; observers are called synchronously in registration
// order. Control links are in CProcessorLinks.cpp, the processing pass in CProcessorPass.cpp.
#include "pattern_processor/USP/CProcessor.h"

#include "pattern_model/USP/LinkGeneration.h"

#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/AElement.h"
#include "pattern_model/USP/CCombination.h"
#include "pattern_model/USP/CMachineControlLink.h"
#include "pattern_model/USP/CUspManager.h"
#include "pattern_model/USP/IErrorHandler.h"
#include "pattern_model/USP/IMachineDefaultFactory.h"
#include "pattern_model/USP/IOperand.h"
#include "pattern_model/USP/IParameterObserver.h"
#include "pattern_processor/USP/IProcessorObserver.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>
#include <string>
#include <vector>

namespace USP
{

CProcessor* CProcessor::s_instance = nullptr;
bool CProcessor::s_iteratorPatternMode = false;

void CProcessor::createInstance()
{
    if (s_instance == nullptr)
    {
        s_instance = new CProcessor();
    }
}

CProcessor* CProcessor::getInstance()
{
    // The processor is part of the package: asked for alone, the package is wired with it.
    if (s_instance == nullptr)
    {
        CUspManager::wirePackage();
    }
    createInstance();
    return s_instance;
}

void CProcessor::destroyInstance()
{
    if (s_instance != nullptr)
    {
        // The links are dropped and linksChanged is called while the processor still exists. The
        // destructor calls linksChanged again, which also covers a processor that is deleted
        // without this method.
        s_instance->m_machineControlInputs.clear();
        s_instance->m_machineStateOutputs.clear();
        linksChanged();
        delete s_instance;
        s_instance = nullptr;
    }
}

CProcessor::CProcessor()
    : m_iterator(this), m_parameterNotifier(std::make_unique<CParameterNotifierAdapter>(this))
{
    m_iterator.getPosition().clear();
    double xMin = 0.0;
    double xMax = 0.0;
    getMachineXRange(xMin, xMax);
    CCommandCreator::setDefaultSecuringData(xMin, xMax);
    // Both update commands start out as the same stitch, at zero and with the machine's x range as
    // limits, so neither is null before the first update.
    m_previousUpdateCommand = CCommand::create(eSewDualLayered, 0.0, 0.0, 0.0, xMin, xMax, 0.0);
    m_currentUpdateCommand = CCommand::create(eSewDualLayered, 0.0, 0.0, 0.0, xMin, xMax, 0.0);
    linksChanged();
}

CProcessor::~CProcessor()
{
    linksChanged();
    // The tree must not call back into a processor that is gone.
    if (!m_combination.isNull())
    {
        m_combination->setOwner(nullptr);
    }
}

// The message is the element's path followed directly by info, with no separator added. info must
// not be null, since it is appended to a string. Without an error handler the report is dropped.
void CProcessor::reportError(int id, const char* info, AElement* titled)
{
    if (m_errorHandler == nullptr)
    {
        return;
    }
    std::string text;
    if (titled != nullptr)
    {
        titled->getElementPath(text);
    }
    text += info;
    m_errorHandler->error(id, text.c_str());
}

void CProcessor::addProcessorObserver(IProcessorObserver* observer)
{
    // There is no check for duplicates: an observer added twice is called twice, and each removal
    // takes out one entry, the earliest.
    m_processorObservers.push_back(observer);
}

void CProcessor::removeProcessorObserver(IProcessorObserver* observer)
{
    auto it = std::find(m_processorObservers.begin(), m_processorObservers.end(), observer);
    if (it != m_processorObservers.end())
    {
        m_processorObservers.erase(it);
    }
}

void CProcessor::rebuildMachineLinks(bool controlInputs)
{
    LinkMap& links = controlInputs ? m_machineControlInputs : m_machineStateOutputs;
    // The old links go before the factory is asked for new ones, so an id it no longer lists does
    // not linger in the map.
    links.clear();
    linksChanged();
    PARI::CParameterIdSet keys;
    if (controlInputs)
    {
        m_machineDefaultFactory->getMachineControlInputKeys(keys);
    }
    else
    {
        m_machineDefaultFactory->getMachineStateOutputKeys(keys);
    }
    PARI::CParameterIdSet::Iterator it;
    keys.begin(it);
    while (keys.findNext(it))
    {
        const int id = keys.next(it);
        IOperandPtr link = controlInputs ? m_machineDefaultFactory->getMachineControlInput(id)
                                         : m_machineDefaultFactory->getMachineStateOutput(id);
        // An id for which the factory gives no link gets no entry. Code that walks the maps, such
        // as forgetLinkObservers, relies on this and uses the links without a null test.
        if (!link.isNull())
        {
            links[id] = link;
        }
    }
}

// Takes over the three variants from the call on: they are deleted when the output already exists,
// and otherwise passed to the new parameter. Callers must not use or delete them afterwards.
void CProcessor::addStateOutputIfMissing(int id, PARI::CVariant* value, PARI::CVariant* min,
                                         PARI::CVariant* max)
{
    if (!findStateOutput(id).isNull())
    {
        delete value;
        delete min;
        delete max;
        return;
    }
    PARI::CParameterHandle parameter(new PARI::CParameter(id, value, min, max));
    m_machineStateOutputs[id] = IOperandPtr(new CMachineControlLink(parameter));
    linksChanged();
}

void CProcessor::start(bool observeBreakAtEnd)
{
    TCSI_ASSERT(m_machineDefaultFactory != nullptr);
    // An earlier walk is wound up first, while the links it used are still in the maps.
    reset();
    // Observers are told to leave the old links before the rebuild below drops them; the matching
    // eEnterScope calls follow for the new set.
    for (const auto& [id, link] : m_machineControlInputs)
    {
        notifyControlInputs(eExitScope, id);
    }
    for (const auto& [id, link] : m_machineStateOutputs)
    {
        notifyStateOutputs(eExitScope, id);
    }
    rebuildMachineLinks(true);
    rebuildMachineLinks(false);
    // These defaults come after the rebuild, so an output supplied by the factory takes
    // precedence. They come before the eEnterScope calls, so they are announced like the others.
    // The range starts at 0 with limits of -10000 and 10000, the snapshot mode at false.
    addStateOutputIfMissing(PARI::SEW_RANGE_SEWABLE, new PARI::CVariant(0.0F),
                            new PARI::CVariant(-10000.0F), new PARI::CVariant(10000.0F));
    addStateOutputIfMissing(PARI::SEW_SNAPSHOT_MODE, new PARI::CVariant(false),
                            new PARI::CVariant(false), new PARI::CVariant(true));
    for (const auto& [id, link] : m_machineControlInputs)
    {
        notifyControlInputs(eEnterScope, id);
    }
    for (const auto& [id, link] : m_machineStateOutputs)
    {
        notifyStateOutputs(eEnterScope, id);
    }
    m_setUp = true;
    // Starting only prepares the links. A combination is accepted from now on, because initialize
    // refuses one until m_setUp is true, but it still has to be set.
    m_initialized = false;
    m_observingBreakAtEnd = observeBreakAtEnd;
    m_processed = false;
    for (IProcessorObserver* observer : m_processorObservers)
    {
        observer->started();
    }
}

void CProcessor::forgetLinkObservers()
{
    for (LinkMap* links : {&m_machineControlInputs, &m_machineStateOutputs})
    {
        for (auto& [id, link] : *links)
        {
            link->removeAllControlLinkObservers();
        }
    }
}

bool CProcessor::setCombination(AElementPtr combination)
{
    // The saved iterators stand in the tree that is about to be replaced, so they are dropped
    // before anything else.
    m_lookBackIterator.reset();
    m_secondLookBackIterator.reset();
    m_patternStartIterator.reset();
    // A combination without patterns is treated like null: the one held before is released and the
    // answer is false.
    if (!combination.isNull() && combination->getChildCount() == 0)
    {
        combination = nullptr;
    }
    CElementPointer& position = m_iterator.getPosition();
    if (!m_combination.isNull())
    {
        // The copy keeps the old place while the position is cleared, so that scopeTransition can
        // see both sides and close the scopes of the old tree.
        CElementPointer old(position);
        position.clear();
        scopeTransition(old, position);
    }
    bool initialised = false;
    if (!combination.isNull())
    {
        // The tree reads the machine's settings (needle range, mode, snapshot mode ...) through
        // these very links, which is why they forget their observers with every combination.
        if (auto* root = dynamic_cast<CCombination*>(combination.get()))
        {
            // A CCombination receives the links themselves; any other root element receives only
            // the sets of ids. Both happen before checkTree, so the check already sees the
            // machine's settings.
            root->setMachineControlInputs(m_machineControlInputs);
            root->setMachineStateOutputs(m_machineStateOutputs);
        }
        else
        {
            PARI::CParameterIdSet keys;
            acquireMachineControlInputKeys(keys);
            combination->setMachineControlInputKeys(keys);
            acquireMachineStateOutputKeys(keys);
            combination->setMachineStateOutputKeys(keys);
        }
        if (!combination->checkTree(true, false))
        {
            return false;
        }
        initialised = initialize(combination);
    }
    m_processed = false;
    m_plainSummaries.clear();
    forgetLinkObservers();
    // A null combination and one that could not be initialised end alike: the tree held loses its
    // owner, and the iterator's position is detached from it before it is cleared.
    if (!initialised)
    {
        if (!m_combination.isNull())
        {
            m_combination->setOwner(nullptr);
        }
        m_combination = nullptr;
        position.update(nullptr);
        position.clear();
        // Without a combination there is nothing to process: the flag must not outlive it.
        m_initialized = false;
    }
    return initialised;
}

bool CProcessor::initialize(const AElementPtr& combination)
{
    if (!m_setUp)
    {
        reportError(24, "CProcessor::initialize()");
        return false;
    }
    // Only a tree that is really being replaced loses its owner; setting the same combination
    // again passes over this.
    if (!m_combination.isNull() && m_combination.get() != combination.get())
    {
        m_combination->setOwner(nullptr);
    }
    // The adapter, not the processor itself, is registered as owner. Both setCombination and the
    // destructor take it off again, so the tree is not left with a stale owner.
    combination->setOwner(m_parameterNotifier.get());
    m_combination = combination;
    CElementPointer& position = m_iterator.getPosition();
    position.update(combination.get());
    position.clear();
    publishPosition();
    const bool wrap = position.getWrap();
    position.goToCombination();
    position.setWrap(false);
    // This tries whether the tree has a first stitch: pattern 0, segment 0, action 0. Wrapping is
    // off for the trial. On success the position returns to the combination and wrapping stays
    // off; on failure the former wrap setting comes back.
    if (position.setIndices(0, 0, 0) != nullptr)
    {
        position.goToCombination();
        m_initialized = true;
    }
    else
    {
        position.setWrap(wrap);
        m_initialized = false;
    }
    return m_initialized;
}

void CProcessor::reset()
{
    m_lookBackIterator.reset();
    m_secondLookBackIterator.reset();
    m_patternStartIterator.reset();
    // The saved iterators are dropped in any case, but without a processed combination there are
    // no scopes to close and observers get no resetDone.
    if (m_combination.isNull() || !m_processed)
    {
        return;
    }
    CElementPointer& position = m_iterator.getPosition();
    const bool wrap = position.getWrap();
    CElementPointer old(position);
    position.clear();
    scopeTransition(old, position);
    // A tree that cannot be reset causes only a warning; the processor's own state is cleared all
    // the same.
    if (!m_combination->reset(true, true) && m_errorHandler != nullptr)
    {
        std::string text;
        m_combination->getElementPath(text);
        text += "CProcessor::reset()";
        m_errorHandler->warning(1, text.c_str());
    }
    forgetLinkObservers();
    position.clear();
    position.setWrap(wrap);
    m_processed = false;
    m_plainSummaries.clear();
    for (IProcessorObserver* observer : m_processorObservers)
    {
        observer->resetDone();
    }
}

bool CProcessor::rewind(int patternIndex, int segmentIndex, int actionIndex)
{
    // A negative action index asks for no particular stitch, so the creator's accumulated value
    // starts again at zero. With an index of 0 or more it is kept.
    if (actionIndex < 0)
    {
        m_iterator.getCreator().setAccumulatedFfy(0.0);
    }
    m_lookBackIterator.reset();
    m_secondLookBackIterator.reset();
    if (m_combination.isNull())
    {
        return false;
    }
    // A rewind before processing is reported as error 26 and observers hear of the failure,
    // whereas a missing combination just above is answered false without either.
    if (!m_processed)
    {
        reportError(26, "CProcessor::rewind()   ", m_combination.get());
        for (IProcessorObserver* observer : m_processorObservers)
        {
            observer->rewound(false);
        }
        return false;
    }
    // Break requests left over from the earlier walk are set to 0 before the iterator moves, so
    // that they do not carry over into the new one.
    for (int id :
         {PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END, PARI::SEW_SEGMENT_TEMPORARY_BREAK_AT_END,
          PARI::SEW_COMBINATION_TEMPORARY_BREAK_AT_END})
    {
        IOperandPtr link = findControlLink(id);
        if (!link.isNull())
        {
            PARI::CParameterHandle parameter = link->getParameter();
            if (!parameter.isNull())
            {
                parameter->setTempValue(new PARI::CVariant(int32_t(0)));
            }
            link->notify();
        }
    }
    m_iterator.getPosition().update(m_combination.get());
    const bool result = m_iterator.rewind(patternIndex, segmentIndex, actionIndex, false);
    for (IProcessorObserver* observer : m_processorObservers)
    {
        observer->rewound(result);
    }
    return result;
}

void CProcessor::notifyCommand(const CCommandPtr& command)
{
    for (IProcessorObserver* observer : m_processorObservers)
    {
        observer->commandDelivered(command);
    }
}

CCommandPtr CProcessor::getCurrentCommand()
{
    CCommandPtr command;
    if (!m_processed)
    {
        reportError(26, "CProcessor::getCurrentCommand()");
    }
    else
    {
        // Making a command moves the creator's running sums (needle position, feed, fill gap):
        // a copy makes it, so that a look never changes the stitches the walk hands out next.
        CCommandCreator creator(m_iterator.getCreator());
        creator.createCommand(command);
    }
    // Observers are called in both cases: after error 26 they receive a null command.
    notifyCommand(command);
    return command;
}

CCommandPtr CProcessor::getNextCommand()
{
    // The position is copied before the step, because scopeTransition needs the place the walk
    // came from as well as the one it reached.
    CElementPointer old(m_iterator.getPosition());
    CCommandPtr command;
    bool lastPattern = false;
    bool lastAction = false;
    bool lastActionOfPattern = false;
    m_iterator.getNextCommandWithBreak(command, false, true, lastPattern, lastAction,
                                       lastActionOfPattern);
    if (m_processed)
    {
        scopeTransition(old, m_iterator.getPosition());
    }
    m_currentCommand = command;
    return command;
}

bool CProcessor::getNextCommands(std::list<CCommandPtr>& commands, int count)
{
    if (!m_processed)
    {
        return false;
    }
    // A separate iterator walks from the start of the combination, so the position of the real
    // walk does not move.
    CCommandIterator iterator(this);
    iterator.getCreator().setMode(CCommandCreator::eSeparateMode);
    iterator.getPosition().update(m_combination.get());
    iterator.rewind(-1, -1, -1, true);
    // The look ahead must not be heard by observers. From here to restoreNotifications the loop is
    // left only by break, never by return, so the two calls stay paired.
    suppressNotifications();
    bool result = true;
    bool lastPattern = false;
    bool lastActionOfPattern = false;
    bool collected = false;
    // A negative count takes one pass; a pass whose end is never reached (a bead repeated
    // until the operator ends it) is cut at the limit, reported and answered false, so that
    // the caller never waits on an endless walk.
    const bool unbounded = count < 0;
    bool cut = false;
    for (int taken = 0; unbounded || taken < count; ++taken)
    {
        CCommandPtr command;
        bool lastAction = false;
        iterator.getNextDualLayeredCommand(command, true, lastPattern, lastAction,
                                           lastActionOfPattern);
        if (command.isNull())
        {
            result = false;
            break;
        }
        // The end of the pass is noticed one step late: with three stitches, the third sets
        // collected, and a fourth command is fetched and dropped here. A larger count therefore
        // still gives at most one pass. If that extra fetch yields null, the answer is false
        // although the stitches were collected.
        if (collected)
        {
            break;
        }
        if (unbounded && taken == MAX_PASS_COMMANDS)
        {
            cut = true;
            result = false;
            break;
        }
        // The newest command goes to the front, so stitches 1, 2, 3 come out as 3, 2, 1.
        // getPrecedingCommands depends on this order when it turns the list round.
        commands.push_front(command);
        collected = lastPattern && lastActionOfPattern;
    }
    if (cut && m_errorHandler != nullptr)
    {
        const std::string info = "CProcessor::getNextCommands() pass limit " +
                                 std::to_string(MAX_PASS_COMMANDS) + " commands";
        m_errorHandler->warning(11, info.c_str());
    }
    restoreNotifications();
    return result;
}

size_t CProcessor::commandsBeforeTheWalk(size_t passLength)
{
    int pattern = -1;
    int segment = -1;
    int action = -1;
    m_iterator.getPosition(pattern, segment, action);
    // With all three indices negative the walk has not entered a pattern yet, so nothing lies
    // before it.
    if (pattern < 0 && segment < 0 && action < 0)
    {
        return 0;
    }
    // This repeats the walk of getNextCommands with the same mode and start, so the number found
    // here is also an index into the list collected there.
    CCommandIterator iterator(this);
    iterator.getCreator().setMode(CCommandCreator::eSeparateMode);
    iterator.getPosition().update(m_combination.get());
    iterator.rewind(-1, -1, -1, true);
    suppressNotifications();
    size_t before = 0;
    for (size_t taken = 0; taken < passLength; ++taken)
    {
        CCommandPtr command;
        bool lastPattern = false;
        bool lastAction = false;
        bool lastActionOfPattern = false;
        iterator.getNextDualLayeredCommand(command, true, lastPattern, lastAction,
                                           lastActionOfPattern);
        if (command.isNull())
        {
            break;
        }
        // A walk placed at an element (a pattern or segment: at its start) takes that element's
        // first stitch next, and a walk that took a stitch stands at its element.
        int p = -1;
        int s = -1;
        int a = -1;
        iterator.getPosition(p, s, a);
        // Negative segment and action indices match anything. For a walk at the start of pattern
        // 1, where pattern 0 has ten stitches, the first match comes at taken 10, so the answer is
        // 10. Without a match it stays 0.
        if (p == pattern && (segment < 0 || s == segment) && (action < 0 || a == action))
        {
            before = taken;
            break;
        }
    }
    restoreNotifications();
    return before;
}

bool CProcessor::getPrecedingCommands(std::list<CCommandPtr>& commands, int count)
{
    if (!m_processed || count <= 0)
    {
        // Having nothing to deliver is no failure here: the list stays as it was and the answer is
        // true.
        return true;
    }
    std::list<CCommandPtr> pass;
    if (!getNextCommands(pass, -1) || pass.empty())
    {
        return false;
    }
    // The pass as it is sewn; the stitches before its start are those of its end.
    const std::vector<CCommandPtr> sewn(pass.rbegin(), pass.rend());
    const auto length = static_cast<int64_t>(sewn.size());
    const auto before = static_cast<int64_t>(commandsBeforeTheWalk(sewn.size()));
    for (int64_t k = 1; k <= count; ++k)
    {
        // The remainder of a negative number is negative in C++, so length is added and the
        // remainder taken again. With length 5 and before 2, k = 1, 2, 3 give the indices 1, 0, 4:
        // after the first stitch it goes on from the end of the pass. A count above the length
        // goes round again.
        commands.push_back(sewn[static_cast<size_t>(((before - k) % length + length) % length)]);
    }
    return true;
}

void CProcessor::getIteratorScaledExtendY(double& extent)
{
    AElement* segment = m_iterator.getCreator().getCurrentSegment();
    // Without a current segment the caller's extent is left unchanged, so it should hold a usable
    // value beforehand.
    if (segment != nullptr)
    {
        segment->getScaledExtendY(extent);
    }
}

void CProcessor::getIteratorPosition(int& patternIndex, int& segmentIndex, int& actionIndex)
{
    // Segment and action are answered as -1 in every case, and the pattern index too unless the
    // current pattern has one of the two types tested below.
    patternIndex = -1;
    segmentIndex = -1;
    actionIndex = -1;
    AElement* pattern = m_iterator.getPosition().getPattern();
    if (pattern == nullptr)
    {
        return;
    }
    int32_t type = 0;
    if (pattern->getOwnLong(PARI::SEW_PATTERN_TYPE, type) && (type == 31 || type == 35))
    {
        // Where the walk goes on from here, as it does when it reaches such a pattern.
        patternIndex = m_iterator.nextPatternIndex(true);
    }
}

bool CProcessor::isIteratorAtLastAction()
{
    const CElementPointer& position = m_iterator.getPosition();
    AElement* segment = position.getSegment();
    // The test for a negative index matters for a segment without children: there the child count
    // less one is -1, which would equal the index of a position that stands at no action.
    return segment != nullptr && position.getActionIndex() >= 0 &&
           position.getActionIndex() == segment->getChildCount() - 1;
}

bool CProcessor::isIteratorAtSecondAction()
{
    return m_iterator.getPosition().getActionIndex() == 1;
}

void CProcessor::savePatternStartIterator()
{
    // This is a copy, so further steps of the walk do not move it. setCombination and reset both
    // drop it.
    m_patternStartIterator = std::make_unique<CCommandIterator>(m_iterator);
}

void CProcessor::saveSecuringStartIterator()
{
    m_securingStartIterator = std::make_unique<CCommandIterator>(m_iterator);
}

bool CProcessor::isCombinationMode()
{
    IOperandPtr link = findControlLink(PARI::SEW_MODE_IS_COMBINATION);
    if (link.isNull())
    {
        return false;
    }
    PARI::CParameterHandle parameter = link->getParameter();
    // A missing link, as above, or a link without a value counts as false, so the question can be
    // asked before start has built the links.
    return PARI::CParameter::hasValue(parameter, PARI::TEMP, true) &&
           parameter->getValue(PARI::TEMP, true)->getBool();
}

bool CProcessor::isSnapshotMode()
{
    // After start this output exists even if the factory supplies none, because start adds one
    // that is false. Before that, a missing link also reads as false.
    IOperandPtr link = findStateOutput(PARI::SEW_SNAPSHOT_MODE);
    if (link.isNull())
    {
        return false;
    }
    PARI::CParameterHandle parameter = link->getParameter();
    return PARI::CParameter::hasValue(parameter, PARI::TEMP, true) &&
           parameter->getValue(PARI::TEMP, true)->getBool();
}

} // namespace USP
