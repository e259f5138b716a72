/*
 * Turns the elements of a stitch pattern walk into sewing commands and tracks the needle while
 * doing so. setCurrentElement makes an element current and loads the scalers, translator and
 * references that apply from its level down; getNext then hands out that element's command.
 * createCommand sums the design moves, places them in the needle range and tapers the result where
 * the pattern asks for it. getNext may put securing stitches before a command, or turn a pattern's
 * last stitch into a concatenation stitch followed by a closing one. makePlainStitch is the short
 * way for a middle stitch and passOver moves the needle without making a command, so both must
 * keep the same sums as createCommand.
 */
#include "pattern_processor/USP/CCommandCreator.h"

#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "parameters/PARI/ValueGeneration.h"
#include "pattern_model/USP/AAdvancedElement.h"
#include "pattern_model/USP/AElement.h"
#include "pattern_model/USP/CAction.h"
#include "pattern_model/USP/CControlLink.h"
#include "pattern_model/USP/CFloatPoint.h"
#include "pattern_model/USP/CLinkingOperation.h"
#include "pattern_model/USP/CMachineControlLink.h"
#include "pattern_model/USP/CPattern.h"
#include "pattern_model/USP/CSegment.h"
#include "pattern_model/USP/LinkGeneration.h"
#include "pattern_model/USP/PropertyGeneration.h"
#include "pattern_processor/USP/CProcessor.h"
#include "pattern_processor/USP/IElementPosition.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace USP
{

namespace
{

// Bound on both sides of zero, in millimetres, that getMyAbsoluteX applies to the needle position.
constexpr double kNeedleLimit = 4.5;
constexpr int kSecuringPattern = 31;
constexpr int kConnectingStitchPattern = 44;

// On false, value is left as it was, so a caller can preset its default and ignore the result.
bool ownDouble(AElement* element, int id, double& value)
{
    if (element == nullptr)
    {
        return false;
    }
    const PARI::CParameter* property = element->findOwnProperty(id);
    if (property == nullptr)
    {
        return false;
    }
    const PARI::CVariant* variant = property->getValue(PARI::TEMP, true);
    if (variant == nullptr)
    {
        return false;
    }
    value = variant->getDouble();
    return true;
}

bool hasOwn(AElement* element, int id)
{
    if (element == nullptr)
    {
        return false;
    }
    return element->findOwnProperty(id) != nullptr;
}

bool operandValue(const IOperandPtr& operand, double& value)
{
    // A null operand leaves value untouched; callers rely on the default they put there.
    return !operand.isNull() && operand->evaluate(&value);
}

bool controlInput(AElement* element, int id, double& value)
{
    if (element == nullptr)
    {
        return false;
    }
    IOperandPtr operand;
    element->getControlInputOperand(operand, id);
    return operandValue(operand, value);
}

// The control input of the element or, when it has none, of its nearest owner that has one.
bool inheritedControlInput(AElement* element, int id, double& value)
{
    if (element == nullptr)
    {
        return false;
    }
    IOperandPtr operand;
    element->getEffectiveControlInputOperand(operand, id);
    return operandValue(operand, value);
}

bool hasControlInput(AElement* element, int id)
{
    if (element == nullptr)
    {
        return false;
    }
    IOperandPtr operand;
    element->getControlInputOperand(operand, id);
    return !operand.isNull();
}

// A control link reads its parameter's value, which stands while no value moves.
bool isPlainLink(const IOperand* operand)
{
    // The exact type is compared, so a class derived from either link does not match and is
    // evaluated anew each time.
    const std::type_info& type = typeid(*operand);
    return type == typeid(CControlLink) || type == typeid(CMachineControlLink);
}

// True where the operand's reading stands while no value and no operand list moves.
bool readsLikeALink(IOperand* operand)
{
    if (isPlainLink(operand))
    {
        return true;
    }
    // A linking operation qualifies with exactly one operand, and that operand must itself be a
    // plain link; a linking operation nested in another is refused.
    if (typeid(*operand) != typeid(CLinkingOperation) || operand->getOperandCount() != 1)
    {
        return false;
    }
    const IOperandPtr linked = operand->getOperand(0);
    return !linked.isNull() && isPlainLink(linked.get());
}

int patternType(AElement* pattern)
{
    int32_t type = 0;
    if (pattern != nullptr)
    {
        pattern->getOwnLong(PARI::SEW_PATTERN_TYPE, type);
    }
    return type;
}

} // namespace

// One list shared by all creators and built on the first call; a change to it shows in every
// creator's next replay.
std::vector<CCommandPtr>& CCommandCreator::securingData()
{
    static std::vector<CCommandPtr> data;
    return data;
}

void CCommandCreator::setDefaultSecuringData(double machineXMin, double machineXMax)
{
    std::vector<CCommandPtr>& data = securingData();
    data.clear();
    // The feeds add up to zero (0.125, -0.125, 0.125, -0.125, 0 as running sums), so the fabric
    // ends where the securing began.
    for (double feedY : {0.125, -0.25, 0.25, -0.25, 0.125})
    {
        data.push_back(CCommand::create(eSew, 0.0, 0.0, feedY, machineXMin, machineXMax, 0.0));
    }
}

// Puts the creator back to its initial state. The mode and the no-assembling flag are saved first
// because the assignment overwrites them too.
void CCommandCreator::reset(bool combinationMode)
{
    const int mode = m_mode;
    const bool noAssembling = m_noAssembling;
    *this = CCommandCreator();
    m_mode = mode;
    m_noAssembling = noAssembling;
    m_combinationMode = combinationMode;
}

// Derives the command kind from the element's level and, for an action, from its place in the
// segment. With five actions, index 0 gives eStartSkip, 4 gives eStopSkip and 1 to 3 give eSew. 0
// means that no command can be made: there is no element, or an action has no parent.
int CCommandCreator::kindOf(AElement* element)
{
    if (element == nullptr)
    {
        return 0;
    }
    switch (element->getType())
    {
    case AElement::TYPE_COMBINATION:
        return eCombinationOrigin;
    case AElement::TYPE_PATTERN:
        return ePatternOrigin;
    case AElement::TYPE_SEGMENT:
        return eSegmentOrigin;
    default:
        break;
    }
    AElement* segment = element->getParent();
    if (segment == nullptr)
    {
        return 0;
    }
    // Only the two ends of the segment matter, so the action is not looked for among the
    // children in between.
    const int count = segment->getChildCount();
    // The first place is tested before the last, so the sole action of a segment is an eStartSkip.
    if (count > 0 && segment->getChild(0) == element)
    {
        return eStartSkip;
    }
    if (count > 0 && segment->getChild(count - 1) == element)
    {
        return eStopSkip;
    }
    return eSew;
}

void CCommandCreator::machineRange(double& min, double& max) const
{
    // Without a processor the range is so wide that the clamping in the command's setters has no
    // practical effect.
    min = -10000.0;
    max = 10000.0;
    if (m_processor != nullptr)
    {
        m_processor->getMachineXRange(min, max);
    }
}

// Tells whether the pattern is to be finalized. An absent pattern, processor, link or value counts
// as true, so only an explicit zero or false turns finalizing off.
bool CCommandCreator::finalizeFlag(bool silent) const
{
    // A silent walk of a combination asks the creator's own current pattern and not the
    // processor's link.
    if (silent && m_combinationMode)
    {
        int32_t value = 1;
        if (m_pattern != nullptr)
        {
            m_pattern->getOwnLong(PARI::SEW_FINALIZE_PATTERN, value);
        }
        return value != 0;
    }
    if (m_processor == nullptr)
    {
        return true;
    }
    IOperand* output = m_processor->linkAt(PARI::SEW_FINALIZE_PATTERN, true);
    if (output == nullptr)
    {
        return true;
    }
    // Read for every command: the link's own parameter is read without taking a count.
    if (const PARI::CParameter* held = output->parameterInPlace())
    {
        const PARI::CVariant* value = held->getValue(PARI::TEMP, true);
        return value == nullptr || value->isEmpty() || value->getBool();
    }
    // The handle holds the parameter while its value is read; this is the way for operands that
    // offer no parameter in place.
    PARI::CParameterHandle parameter = output->getParameter();
    if (!PARI::CParameter::hasValue(parameter, PARI::TEMP, true))
    {
        return true;
    }
    return parameter->getValue(PARI::TEMP, true)->getBool();
}

// Loads the placement operands from the level that carries the scaling: the pattern in combination
// mode, the segment otherwise. Elements of other levels return early, so an action goes on using
// what its owner loaded.
void CCommandCreator::takeOperands(AElement* element)
{
    const int scalingLevel = m_combinationMode ? AElement::TYPE_PATTERN : AElement::TYPE_SEGMENT;
    if (element->getType() != scalingLevel || dynamic_cast<AAdvancedElement*>(element) == nullptr)
    {
        return;
    }
    // A reading remembers its operand by bare address. A new operand may land at the address of a
    // released one, so the old readings must go before the operands are exchanged.
    m_scalerXReading = SReading();
    m_scalerYReading = SReading();
    m_translatorXReading = SReading();
    element->getScalerX(m_scalerX);
    element->getScalerY(m_scalerY);
    auto* segment = dynamic_cast<CSegment*>(element);
    if (segment != nullptr && segment->isFullyReferencedInX())
    {
        m_refOffX = segment->getRefOffX();
        m_refExtX = segment->getRefExtX();
    }
    else
    {
        // Both references are cleared together; otherwise the last referenced segment would still
        // steer the placement of this one.
        m_refOffX = IOperandPtr();
        m_refExtX = IOperandPtr();
    }
    element->getTranslatorX(m_translatorX);
    element->getDesignRange(m_designMin, m_designMax);
}

// Makes an element current and resets the state that belongs to its level. A new pattern clears
// the concatenation and securing state, and each new element may make one command.
void CCommandCreator::setCurrentElement(AElement* element, IElementPosition* position)
{
    // Taken before the early return, so the position is refreshed even when the element stays the
    // same; the command counts then stand as they are.
    m_position = position;
    if (element == nullptr || element == m_element)
    {
        return;
    }
    const int level = element->getType();
    // A walk may enter at a segment. Its parent is then set up first, so that the segment count
    // and the securing passes exist. This must come before m_element is assigned, or the parent
    // would end up as the current element.
    if (level == AElement::TYPE_SEGMENT && m_pattern == nullptr && element->getParent() != nullptr)
    {
        setCurrentElement(element->getParent(), position);
    }
    m_element = element;
    if (level == AElement::TYPE_COMBINATION)
    {
        m_pattern = nullptr;
        m_segment = nullptr;
        m_segmentIndex = -1;
        if (m_combinationMode)
        {
            double baseline = 0.0;
            controlInput(element, PARI::SEW_BASELINE_POSITION, baseline);
            m_baselinePosition = baseline;
            m_descender = 0.0;
        }
    }
    else if (level == AElement::TYPE_PATTERN)
    {
        m_pattern = element;
        m_segmentCount = element->getChildCount();
        m_segmentIndex = -1;
    }
    else if (level == AElement::TYPE_SEGMENT)
    {
        m_segment = element;
        m_segmentIndex = -1;
        AElement* pattern = element->getParent();
        const int count = pattern != nullptr ? pattern->getChildCount() : 0;
        // The walk's position names the segment's index, so a pattern of many segments is not
        // searched for each one; the search stays for an element the position does not name.
        int p = -1;
        int s = -1;
        int a = -1;
        if (position != nullptr)
        {
            position->getPosition(p, s, a);
        }
        // The position is only a hint: the child at that index must be this very element,
        // otherwise the search below decides.
        if (s >= 0 && s < count && pattern->getChild(s) == element)
        {
            m_segmentIndex = s;
        }
        for (int i = 0; i < count && m_segmentIndex < 0; ++i)
        {
            if (pattern->getChild(i) == element)
            {
                m_segmentIndex = i;
                break;
            }
        }
    }
    takeOperands(element);

    if (level == AElement::TYPE_ACTION)
    {
        m_actionSkip = element->getOwnFlag(PARI::SEW_ACTION_SKIP);
    }
    if (level == AElement::TYPE_PATTERN)
    {
        // Nothing remembered for a concatenation may reach the next pattern, whose first stitch
        // lies elsewhere.
        m_concatAbsX = 0.0;
        m_concatAngle = 0.0;
        m_concatFfx = 0.0;
        m_concatFfy = 0.0;
        m_concatPending = false;
        m_firstStitchRemembered = false;
        m_lastCommand = CCommandPtr();
        int32_t finalize = 1;
        m_inUnfinalizedPattern =
            element->getOwnLong(PARI::SEW_FINALIZE_PATTERN, finalize) && finalize == 0;
        m_inFinalizedPattern = !m_inUnfinalizedPattern;
        m_endFlag = true;
        m_startPasses = 0;
        m_endPasses = 0;
        m_replayActive = false;
        m_pendingCommand = CCommandPtr();
        m_securingIndex = 0;
        if (!m_combinationMode)
        {
            // Here the property's presence is enough for a start pass; getNext reads the flag's
            // value before it starts a replay.
            if (hasOwn(element, PARI::SEW_INSERT_SECURING_STITCHES))
            {
                m_startPasses = 1;
            }
        }
        else
        {
            AElement* combination = element->getParent();
            int index = -1;
            const int count = combination != nullptr ? combination->getChildCount() : 0;
            for (int i = 0; i < count; ++i)
            {
                if (combination->getChild(i) == element)
                {
                    index = i;
                }
            }
            // Neighbours outside the combination have type 0, which matches neither of the two
            // special types.
            auto typeAt = [&](int i) {
                return i >= 0 && i < count ? patternType(combination->getChild(i)) : 0;
            };
            // A start pass is due when a securing pattern stands one or two places earlier. With
            // types 31, 44, 5 the last pattern gets one because of the 31 two places before it,
            // while the connecting stitch between them gets none.
            if (patternType(element) != kConnectingStitchPattern &&
                (typeAt(index - 1) == kSecuringPattern || typeAt(index - 2) == kSecuringPattern))
            {
                m_startPasses = 1;
            }
            // The index check matters: with index -1 the lookup would read the combination's first
            // pattern as the successor.
            if (index >= 0 && typeAt(index + 1) == kSecuringPattern)
            {
                m_endPasses = 1;
            }
            m_descender = 0.0;
            m_isAlphabet = hasOwn(element, PARI::SEW_PATTERN_IS_ALPHABET_TYPE);
            m_shiftedBaseline =
                element->getOwnFlag(PARI::SEW_PATTERN_ALPHABET_WITH_SHIFTED_BASELINE);
        }
    }
    m_commandsPerElement = 1;
    m_commandsMade = 0;
}

// The walk reads the scalers and the translator several times for every command.
bool CCommandCreator::readAgain(const IOperandPtr& operand, SReading& reading, double& value)
{
    // The count is read before the value, so a change meanwhile leaves the reading stale.
    const uint64_t generation = PARI::valueGeneration();
    const bool found = operand->evaluate(&value);
    // Only operands whose value depends on nothing but the generation are kept; others are
    // evaluated on each call. A failed evaluation is kept as well, so it is not repeated while the
    // generation stands.
    if (readsLikeALink(operand.get()))
    {
        reading = SReading{operand.get(), generation, value, found};
    }
    return found;
}

void CCommandCreator::setLastCommand(const CCommandPtr& command)
{
    // A null command clears the last command but leaves the remembered X alone.
    if (!command.isNull())
    {
        m_concatAbsX = command->getMyAbsX();
    }
    m_lastCommand = command;
}

float CCommandCreator::getConcatenationAngle() const
{
    return m_lastCommand.isNull() ? 0.0F : static_cast<float>(m_concatAngle);
}

// Tells whether the walk is in the segment sewn first. With four segments that is index 0, or
// index 3 under a vertical mirror; a sole segment is both first and last. Middle segments leave
// early, which spares the mirror lookup.
bool CCommandCreator::isInFirstSegment() const
{
    if (m_pattern == nullptr || (m_segmentIndex != 0 && m_segmentIndex != m_segmentCount - 1))
    {
        return false;
    }
    const int first = m_pattern->getVerticalMirror(true) ? m_segmentCount - 1 : 0;
    return m_segmentIndex == first;
}

bool CCommandCreator::isInLastSegment() const
{
    if (m_pattern == nullptr || (m_segmentIndex != 0 && m_segmentIndex != m_segmentCount - 1))
    {
        return false;
    }
    const int last = m_pattern->getVerticalMirror(true) ? 0 : m_segmentCount - 1;
    return m_segmentIndex == last;
}

// Gives the break that decides whether a single pattern gets a concatenation stitch. The
// position's own break wins; only a 0 at the last action of the last segment falls back to the
// securing data.
int CCommandCreator::breakForConcatenation()
{
    int value = m_position != nullptr ? m_position->getBreakAtEnd() : 0;
    if (value == 0 && !m_combinationMode && m_position != nullptr &&
        m_position->isLastAction(false) && m_position->isLastSegment() && m_pattern != nullptr &&
        m_pattern->getOwnFlag(PARI::SEW_INSERT_SECURING_STITCHES))
    {
        const std::vector<CCommandPtr>& data = securingData();
        // An empty list stands for a break of 1; otherwise its last entry decides, and entries of
        // the default data carry 0.
        value = data.empty() ? 1 : data.back()->getMyBreakAtEnd();
    }
    return value;
}

// Hands out the next stitch of a running replay. When the data is used up it counts one pass off,
// starts over if passes remain, and otherwise ends the replay with the command that was held back,
// which may be null.
CCommandPtr CCommandCreator::nextSecuringCommand(bool silent)
{
    const std::vector<CCommandPtr>& data = securingData();
    if (m_securingIndex < data.size())
    {
        const CCommandPtr& entry = data[m_securingIndex++];
        double min = 0.0;
        double max = 0.0;
        machineRange(min, max);
        // A new command is built because the shared entry must not change: X is where this replay
        // started and the range is the machine's present one.
        CCommandPtr command = CCommand::create(entry->getKind(), m_replayStartX, entry->getMyRelX(),
                                               entry->getMyFFY(), min, max, 0.0);
        if (m_pattern != nullptr && m_pattern->hasTaperingIsActive() && m_mode != eSeparateMode)
        {
            double length = 0.0;
            double extent = 0.0;
            controlInput(m_segment, PARI::SEW_SEGMENT_LENGTH, length);
            if (auto* segment = dynamic_cast<CSegment*>(m_segment))
            {
                segment->getScaledExtendY(extent);
            }
            // The way is given as 0, and securing stitches do not add to m_accumulatedFfy, so the
            // segment's own taper goes on afterwards as if they had not been sewn.
            taper(command, length, 0.0, extent);
        }
        command->setMyIsSecuringStitch(true);
        return command;
    }
    // End of the data: one pass used up.
    CCommandPtr pending = m_pendingCommand;
    bool again = false;
    // Start passes are used up before end passes. With m_startPasses at 2, the first end of data
    // leaves 1 and repeats, the second leaves 0 and finishes.
    if (m_startPasses > 0)
    {
        --m_startPasses;
        again = m_startPasses > 0;
    }
    else if (m_endPasses > 0)
    {
        --m_endPasses;
        again = m_endPasses > 0;
        // After the last end pass the break moves to the held command, since that one is delivered
        // last. In combination mode this needs m_endFlag.
        if (!again && !pending.isNull() && !(m_combinationMode && !m_endFlag))
        {
            pending->setMyBreakAtEnd(data.empty() ? 1 : data.back()->getMyBreakAtEnd());
        }
    }
    // An empty list must not start over, as the call would then recurse without delivering
    // anything. With entries the recursion is one level deep, because index 0 is handed out at
    // once.
    if (again && !data.empty())
    {
        m_securingIndex = 0;
        return nextSecuringCommand(silent);
    }
    double chainActive = 1.0;
    if (m_pattern != nullptr &&
        controlInput(m_pattern, PARI::SEW_FUNCTION_CHAIN_IS_ACTIVE, chainActive) &&
        chainActive == 0.0 && m_mode != eSeparateMode && !silent)
    {
        m_pattern->checkSecuringStitches();
    }
    // The replay is closed before the held command goes out, so the next getNext call continues
    // with the element walk.
    m_replayActive = false;
    m_pendingCommand = CCommandPtr();
    return pending;
}

// Holds a command back and starts the securing data from its first entry. The caller must then
// fetch the first stitch with nextSecuringCommand. The iterator is saved only when the walk is
// neither silent nor updating, so that a trial walk does not move the saved place.
void CCommandCreator::startReplay(const CCommandPtr& pending, double startX, bool silent,
                                  bool updating)
{
    m_replayActive = true;
    m_pendingCommand = pending;
    m_replayStartX = startX;
    m_securingIndex = 0;
    if (!silent && !updating && m_processor != nullptr)
    {
        m_processor->saveSecuringStartIterator();
    }
}

// Gives at most one command per call; a null out means that the element has nothing to deliver. A
// running replay and the pending closing stitch come before the hasNext test, because both are
// still due after the element's own command has been counted. silent and updating suppress the
// iterator saves.
void CCommandCreator::getNext(CCommandPtr& out, bool silent, bool updating)
{
    out = CCommandPtr();

    // 1. Securing replay.
    if (m_replayActive)
    {
        out = nextSecuringCommand(silent);
        return;
    }
    if (!m_combinationMode && CProcessor::getIteratorPatternMode() && m_startPasses > 0)
    {
        // Dropping the passes here keeps step 7 from starting a replay at the pattern's start.
        m_startPasses = 0;
    }

    // 2. Closing stitch after the concatenation stitch.
    if (m_pattern != nullptr && m_concatPending)
    {
        m_inFinalizedPattern = false;
        m_inUnfinalizedPattern = false;
        m_concatPending = false;
        m_firstStitchRemembered = false;
        double min = 0.0;
        double max = 0.0;
        machineRange(min, max);
        // The closing stitch brings the needle back to 0: after a concatenation stitch at 1.5 it
        // gets a relative move of -1.5.
        CCommandPtr closing =
            CCommand::create(eStopSkip, 0.0, 0.0 - m_concatAbsX, 0.0, min, max, 0.0);
        closing->setMyIsConcatenationStitch(true);
        closing->setMyAngle(getConcatenationAngle());
        const bool connecting = patternType(m_pattern) == kConnectingStitchPattern;
        if (connecting)
        {
            closing->setMyIsConnectingStitch(true);
        }
        bool start = m_combinationMode && m_endPasses > 0;
        if (!start && !silent && m_pattern->getOwnFlag(PARI::SEW_INSERT_SECURING_STITCHES))
        {
            start = true;
            m_endFlag = true;
            // At the second action of a longer walk the replay counts as a start pass, in other
            // places as an end pass; only an end pass can put a break on the closing stitch.
            if (m_processor != nullptr && m_processor->isIteratorAtSecondAction() &&
                !m_processor->isIteratorAtLastAction())
            {
                ++m_startPasses;
            }
            else
            {
                ++m_endPasses;
            }
        }
        // A connecting stitch is closed without securing stitches, even if a pass was counted
        // above.
        if (start && !connecting)
        {
            // The closing stitch waits as the pending command and follows the securing stitches,
            // which are sewn at the concatenation X.
            startReplay(closing, m_concatAbsX, silent, updating);
            out = nextSecuringCommand(silent);
            return;
        }
        out = closing;
        return;
    }

    // 3. Nothing left for the element.
    if (!hasNext())
    {
        return;
    }
    const bool finalize = finalizeFlag(silent);

    // 4. The element's own command.
    const double needleBefore = getMyAbsoluteX();
    CCommandPtr command;
    // This moves the needle, so the position had to be read beforehand; the concatenation move and
    // the replay both start from the old one.
    createCommand(command);
    if (command.isNull())
    {
        return;
    }
    const bool isAction = m_element->getType() == AElement::TYPE_ACTION;

    // 5. Concatenation stitch.
    bool concatenationMade = false;
    // A segment that still has to repeat is not at its end, although its last action has been
    // reached.
    if (m_pattern != nullptr && !m_concatPending && isAction && isInLastSegment() &&
        !(m_segment != nullptr && m_segment->isRepeatable() && m_segment->needsRepeat()))
    {
        bool isLast = false;
        // A finalized pattern is recognized by its stop command. An unfinalized one compares with
        // the last child directly, which also finds a sole action, whose kind is eStartSkip; it
        // does so only in a walk that is neither silent nor updating.
        if (finalize)
        {
            isLast = command->getKind() == eStopSkip;
        }
        else if (!silent && !updating && m_segment != nullptr)
        {
            isLast = m_segment->getChild(m_segment->getChildCount() - 1) == m_element;
        }
        // In combination mode patterns are joined whenever the end is reached; a single pattern
        // needs a break to be due and must not be in separate mode.
        if (isLast &&
            (m_combinationMode || (m_mode != eSeparateMode && breakForConcatenation() != 0)))
        {
            // The next call sees this flag in step 2 and makes the closing stitch.
            m_concatPending = true;
            m_concatFfx = command->getMyFFX();
            m_concatFfy = command->getMyFFY();
            // The move leads from the needle to the pattern's first stitch: with that stitch at
            // 1.5 and the needle at -0.5 it is 2.0.
            double relX = m_concatAbsX - needleBefore;
            if (!finalize)
            {
                // An unfinalized pattern has no first stitch to join, so the stitch stays at the
                // needle, and that place becomes the X that the closing stitch starts from.
                relX = 0.0;
                m_concatAbsX = needleBefore;
                if (m_processor != nullptr)
                {
                    m_processor->savePatternStartIterator();
                }
            }
            // The stop command is reused as an ordinary stitch. Its return to zero is overwritten
            // below and left to the closing stitch.
            command->setKind(eSew);
            command->setMyIsConcatenationStitch(true);
            if (patternType(m_pattern) == kConnectingStitchPattern)
            {
                command->setMyIsConnectingStitch(true);
            }
            command->setMyAbsX(m_concatAbsX);
            command->setMyRelX(relX);
            command->setMyFFX(m_concatFfx);
            command->setMyFFY(m_concatFfy);
            const double angle = m_processor != nullptr ? m_processor->orientationAngle() : 0.0;
            m_concatAngle = angle;
            command->setMyAngle(angle);
            // Must be set before the closing stitch is made: getConcatenationAngle answers 0 while
            // there is no last command.
            m_lastCommand = command;
            concatenationMade = true;
        }
    }
    // 6. First stitch of a finalized pattern.
    if (!concatenationMade && finalize && !m_firstStitchRemembered && isAction &&
        isInFirstSegment() && command->getKind() == eStartSkip)
    {
        // Remembered once per pattern. This X is the place that the concatenation stitch at the
        // pattern's end returns to.
        m_firstStitchRemembered = true;
        m_lastCommand = command;
        m_concatAbsX = command->getMyAbsX();
        if (!silent && !updating && m_processor != nullptr)
        {
            m_processor->savePatternStartIterator();
        }
    }

    // 7. Securing stitches at the start and end of a pattern.
    bool replayStarted = false;
    if (!m_replayActive && !m_concatPending && isAction && m_pattern != nullptr &&
        (m_combinationMode || m_pattern->getOwnFlag(PARI::SEW_INSERT_SECURING_STITCHES)))
    {
        // The start is secured at the second action, because only then has the first one brought
        // the needle to its place.
        const bool secondOfFirst =
            isInFirstSegment() && m_position != nullptr && m_position->isSecondAction();
        bool start = false;
        if (secondOfFirst && m_startPasses > 0)
        {
            start = true;
        }
        else if (command->getKind() == eStopSkip && isInLastSegment())
        {
            if (!m_combinationMode)
            {
                // If the last action is also the second of the first segment, no end pass is
                // added, so a pattern of just two actions is not secured a second time.
                if (!secondOfFirst)
                {
                    ++m_endPasses;
                }
                start = m_endPasses > 0;
            }
            else
            {
                start = m_endPasses > 0;
            }
        }
        if (start)
        {
            m_endFlag = m_combinationMode;
            // The element's own command is held back and the securing stitches are sewn at the
            // needle position before it.
            startReplay(command, needleBefore, silent, updating);
            replayStarted = true;
        }
    }

    // 8. Counted; a started replay goes first.
    ++m_commandsMade;
    if (replayStarted)
    {
        // The element is already counted as done, although its command is still pending; otherwise
        // it would be made a second time after the replay.
        out = nextSecuringCommand(silent);
        return;
    }
    // 9, 10.
    if (command->getKind() == eSew)
    {
        // Once a normal stitch goes out, the pattern's start is over and leftover start passes
        // lapse. A started replay has returned above, so its passes are not lost here.
        m_startPasses = 0;
    }
    // Comes last because the steps above recognize the pattern's end by eStopSkip, which this
    // changes. A skipped eStartSkip keeps its kind.
    if (isAction && m_actionSkip)
    {
        if (command->getKind() == eSew)
        {
            command->setKind(eMove);
        }
        else if (command->getKind() == eStopSkip)
        {
            command->setKind(eStopSkipMove);
        }
    }
    out = command;
}

// ---- needle geometry ----

double CCommandCreator::getMyAbsoluteX()
{
    // The getter also stores the limited value, so a read can change the position that later moves
    // start from.
    m_myAbsoluteX = std::clamp(m_myAbsoluteX, -kNeedleLimit, kNeedleLimit);
    return m_myAbsoluteX;
}

void CCommandCreator::setMyAbsoluteX(double x)
{
    // The bounds are ordered first, since std::clamp is undefined when the lower one exceeds the
    // upper.
    m_myAbsoluteX = std::clamp(x, std::min(m_xMin, m_xMax), std::max(m_xMin, m_xMax));
}

// Scales a move and, as a side effect, stores the factor that placeX and the feed X use
// afterwards. Without a value from the scaler the move is returned as it is and the stored factor
// stands.
double CCommandCreator::scaled(double x)
{
    double factor = 0.0;
    if (readHeld(m_scalerX, m_scalerXReading, factor))
    {
        m_scaleFactor = factor;
        return x * factor;
    }
    return x;
}

// Turns a design X into a needle X. The translator t spreads the free room m: -1 is left, 0
// centred, 1 right. With a design range of 0 to 4, factor 1 and needle range -4.5 to 4.5, m is
// 2.5; t = 0 gives -2 to 2 and t = 1 gives 0.5 to 4.5. A factor of -1 with t = 0 mirrors the
// pattern, so 0 lands at 2 and 4 at -2.
double CCommandCreator::placeX(double designX)
{
    const double f = m_scaleFactor;
    if (!m_refOffX.isNull() && !m_refExtX.isNull())
    {
        double o = 0.0;
        double e = 0.0;
        operandValue(m_refOffX, o);
        operandValue(m_refExtX, e);
        o = std::max(o, m_xMin);
        const double d = m_designMax - m_designMin;
        // A design range close to zero takes factor 1, as dividing by it would throw the needle
        // far out.
        const double factor = std::fabs(d) < 0.001 ? 1.0 : e / d;
        return (designX - m_designMin) * factor + o;
    }
    const double s = f < 0.0 ? -1.0 : 1.0;
    const double w = (m_designMax - m_designMin) * f * s;
    const double m = ((m_xMax - m_xMin) - w) / 2.0;
    const double b = f < 0.0 ? f * m_designMax : f * m_designMin;
    double t = 0.0;
    readHeld(m_translatorX, m_translatorXReading, t);
    return designX * f + (t + 1.0) * m + m_xMin - b;
}

// Moves the needle by one element and returns the relative move. m_designX sums the unscaled
// moves, so each stitch is placed anew from the design and rounding errors do not pile up.
double CCommandCreator::placeAction(double x, int kind, AElement* element)
{
    if (m_noAssembling && kind == eStartSkip)
    {
        m_designX = 0.0;
        m_myAbsoluteX = 0.0;
        m_placedX = 0.0;
    }
    // The design sum must take the unscaled x; placeX applies the factor to the whole sum.
    m_designX += x;
    x = scaled(x);
    const int level = element->getType();
    if (level == AElement::TYPE_COMBINATION || level == AElement::TYPE_PATTERN)
    {
        m_myAbsoluteX = 0.0;
        m_designX = 0.0;
    }
    else if (level == AElement::TYPE_ACTION && !patternHasSegmentChange() &&
             !hasOwn(element, PARI::SEW_SEGMENT_CHANGE))
    {
        double position = 0.0;
        if (m_combinationMode && m_isAlphabet)
        {
            double f = m_scaleFactor;
            double t = 0.0;
            readHeld(m_translatorX, m_translatorXReading, t);
            const double low = m_xMin + m_baselinePosition;
            const double a = m_xMax - low;
            const double d = m_designMax - m_designMin;
            double w = f >= 0.0 ? d * f : -d * f;
            // A pattern wider than the room from the baseline to xMax shrinks before the offset is
            // computed: room 6, width 8 and factor 1 give factor 0.75 and width 6.
            if (m_shiftedBaseline && w > 0.0 && a < w)
            {
                f = f * a / w;
                w = d * f;
            }
            double o = f >= 0.0 ? (t + 1.0) * (a - w) / 2.0 + low : low - (t - 1.0) * (a - w) / 2.0;
            if (m_shiftedBaseline)
            {
                o += f >= 0.0 ? -m_descender * f : m_descender * f;
            }
            else if (w > 0.0 && a < w)
            {
                f = f * a / w;
            }
            position =
                f >= 0.0 ? (m_designX - m_designMin) * f + o : (m_designX - m_designMin) * f - o;
        }
        else
        {
            position = placeX(m_designX);
        }
        // The placement is absolute, but callers work with moves, so the present needle position
        // is taken off.
        x = position - getMyAbsoluteX();
    }
    setMyAbsoluteX(getMyAbsoluteX() + x);
    m_placedX = getMyAbsoluteX();
    return x;
}

// Places an element by reference offset and extent, so that the design range fills the stretch
// from o to o + e. Without both references the move comes back unchanged and no state is touched.
double CCommandCreator::placeReferenced(double x, AElement* element)
{
    if (m_refOffX.isNull() || m_refExtX.isNull())
    {
        return x;
    }
    const int level = element->getType();
    if (level == AElement::TYPE_COMBINATION || level == AElement::TYPE_PATTERN)
    {
        m_myAbsoluteX = 0.0;
        m_designX = 0.0;
    }
    else if (level == AElement::TYPE_SEGMENT)
    {
        m_designX += x;
    }
    else
    {
        double o = 0.0;
        double e = 0.0;
        operandValue(m_refOffX, o);
        operandValue(m_refExtX, e);
        double c = 0.0;
        double r = 0.0;
        if (ownDouble(m_pattern, PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH, c) &&
            inheritedControlInput(m_pattern, PARI::SEW_X_AXIS_RESOLUTION, r) && r != 0.0)
        {
            // Counts the whole resolution steps in the cutting space, rounded to the nearest. An
            // odd count cannot be halved evenly, so the offset moves by half a step: width 3 at
            // resolution 1 gives 3 steps and a shift of 0.5 to the side the flag names, while
            // width 2 gives none.
            const long n = static_cast<long>(std::trunc((c + r / 2.0) / r));
            if (n % 2 != 0)
            {
                o += m_pattern->getOwnFlag(PARI::SEW_PATTERN_CUTTING_SPACE_SYMETRY_IS_RIGHT)
                         ? r / 2.0
                         : -r / 2.0;
            }
        }
        // The offset is limited before the extent, whose limit depends on it. With a range of -4.5
        // to 4.5, an offset of -5 and an extent of 10 become -4.5 and 9, which ends exactly at
        // xMax.
        o = std::max(o, m_xMin);
        e = std::min(e, m_xMax - o);
        const double d = m_designMax - m_designMin;
        if (std::fabs(d) < 0.001)
        {
            m_scaleFactor = 1.0;
            o = std::min(o, m_xMax);
        }
        else
        {
            m_scaleFactor = e / d;
        }
        m_designX += x;
        x = (m_designX - m_designMin) * m_scaleFactor + o - getMyAbsoluteX();
    }
    setMyAbsoluteX(getMyAbsoluteX() + x);
    m_placedX = getMyAbsoluteX();
    return x;
}

// Follows an action's move without making a command, so that the needle, the design sum and the
// segment sum are right for the next one. The feed sum and the last tapered X are not advanced.
void CCommandCreator::passOver(AElement* action)
{
    const int kind = kindOf(action);
    if (kind == 0)
    {
        return;
    }
    double x = action->getX();
    if (!m_refOffX.isNull() && !m_refExtX.isNull())
    {
        x = placeReferenced(x, action);
    }
    else
    {
        x = placeAction(x, kind, action);
    }
    if (kind == eStopSkip)
    {
        m_myAbsoluteX = 0.0;
        m_designX = 0.0;
        m_segmentXSum = 0.0;
    }
    else
    {
        m_segmentXSum += x;
    }
}

// Makes the command of the current element and advances the needle state. out stays null when
// there is no element or its kind is 0.
void CCommandCreator::createCommand(CCommandPtr& out)
{
    out = CCommandPtr();
    AElement* element = m_element;
    if (element == nullptr)
    {
        return;
    }
    const int kind = kindOf(element);
    if (kind == 0)
    {
        return;
    }
    const bool isAction = element->getType() == AElement::TYPE_ACTION;
    double x = element->getX();
    double y = element->getY();
    double factorY = 0.0;
    if (readHeld(m_scalerY, m_scalerYReading, factorY))
    {
        y *= factorY;
    }
    auto* fillSegment = isAction && hasOwn(element, PARI::SEW_ACTION_ALLOW_ADJUST_Y)
                            ? dynamic_cast<CSegment*>(m_segment)
                            : nullptr;
    if (fillSegment != nullptr)
    {
        // The call gets a copy, so the feed of the command itself stays as scaled above.
        double step = y;
        if (fillSegment->needsFillGapY(step, m_fillGapY, m_mode == eSeparateMode) && y < 0.0)
        {
            m_fillGapY = -m_fillGapY;
        }
    }
    if (!m_refOffX.isNull() && !m_refExtX.isNull())
    {
        x = placeReferenced(x, element);
    }
    else
    {
        x = placeAction(x, kind, element);
    }
    if (m_combinationMode && dynamic_cast<CPattern*>(element) != nullptr)
    {
        CFloatPoint start;
        CFloatPoint end;
        element->getStartPoint(start);
        element->getEndPoint(end);
        // The placements use the factor that the placement just above has stored, so this must not
        // move ahead of it.
        element->setFirstAbsoluteX(static_cast<float>(placeX(start.x)));
        element->setLastAbsoluteX(static_cast<float>(placeX(end.x)));
    }
    if (kind == eStopSkip)
    {
        // The last action takes back the segment's whole way: moves that sum to 2.5 give a
        // relative X of -2.5 and an absolute X of 0. The sums restart here, so the next segment
        // begins from zero.
        x = -m_segmentXSum;
        m_myAbsoluteX = 0.0;
        m_designX = 0.0;
        m_segmentXSum = 0.0;
    }
    else
    {
        m_segmentXSum += x;
    }
    double min = 0.0;
    double max = 0.0;
    machineRange(min, max);
    // An action is nearly always a plain CAction: its exact type spares the cast a search.
    const CAction* action = nullptr;
    if (isAction)
    {
        action = typeid(*element) == typeid(CAction) ? static_cast<const CAction*>(element)
                                                     : dynamic_cast<const CAction*>(element);
    }
    const double ffx = action != nullptr ? action->getFfx() : 0.0;
    out = CCommand::create(kind, getMyAbsoluteX(), x, y, min, max, ffx);
    // This stitch's feed is added before tapering, so the taper sees the way up to the end of this
    // stitch.
    m_accumulatedFfy += out->getMyFFY();
    if (isAction && m_pattern != nullptr && m_pattern->hasTaperingIsActive() &&
        m_mode != eSeparateMode)
    {
        taperInSegment(out);
    }
    double factor = 0.0;
    // The scaler is read only to learn whether it has a value. The factor used is the stored one,
    // which placeReferenced may have replaced by extent over design width. The setter also rounds,
    // which create does not.
    out->setMyFFX(readHeld(m_scalerX, m_scalerXReading, factor) ? ffx * m_scaleFactor : ffx);
}

// Reads the answer anew and stores the pattern and link generation it belongs to. The generation
// is taken first, so a change during the read makes the stored answer look outdated instead of
// current.
bool CCommandCreator::readSegmentChange()
{
    const uint32_t generation = linkGeneration();
    m_segmentChange = hasControlInput(m_pattern, PARI::SEW_SEGMENT_CHANGE);
    m_segmentChangePattern = m_pattern;
    m_segmentChangeGeneration = generation;
    return m_segmentChange;
}

// Works like readSegmentChange but also depends on property changes, so two generations are
// stored. The pattern must not be null here.
bool CCommandCreator::readTapering()
{
    const uint32_t links = linkGeneration();
    const uint32_t properties = propertyGeneration();
    m_tapering = m_pattern->hasTaperingIsActive();
    m_taperingPattern = m_pattern;
    m_taperingLinkGeneration = links;
    m_taperingPropertyGeneration = properties;
    return m_tapering;
}

// Does the work of setCurrentElement, createCommand and getNext in one go for an ordinary stitch.
// The caller must pass a CAction from the middle of the segment that has no properties of its own;
// the kind is fixed to eSew and these conditions are not tested. On false nothing has been changed
// and the caller can take the long way.
bool CCommandCreator::makePlainStitch(AElement* action, IElementPosition* position,
                                      const double* range, CCommandPtr& out)
{
    // Refused when the current element still has a command to give, the segment is another one, or
    // the placement would need references or the alphabet rules.
    if (m_element == nullptr || hasNext() || m_pattern == nullptr ||
        m_segment != action->getParent() || (!m_refOffX.isNull() && !m_refExtX.isNull()) ||
        (m_combinationMode && m_isAlphabet))
    {
        return false;
    }
    // What setCurrentElement does for an action without properties.
    m_position = position;
    m_element = action;
    m_actionSkip = false;
    m_commandsPerElement = 1;
    m_commandsMade = 0;
    // getNext reads the needle before the command (it keeps the needle inside its limit).
    const double needle = getMyAbsoluteX();

    // createCommand and placeAction for a stitch of the segment's middle.
    double x = action->getX();
    double y = action->getY();
    double factorY = 0.0;
    if (readHeld(m_scalerY, m_scalerYReading, factorY))
    {
        y *= factorY;
    }
    m_designX += x;
    // Read once for the placement and the feed, as scaled() reads it.
    double factorX = 0.0;
    const bool scaledX = readHeld(m_scalerX, m_scalerXReading, factorX);
    if (scaledX)
    {
        m_scaleFactor = factorX;
        x *= factorX;
    }
    // With a segment change the scaled move stands, as in placeAction; otherwise the design sum
    // decides the place.
    if (!patternHasSegmentChange())
    {
        x = placeX(m_designX) - needle;
    }
    setMyAbsoluteX(needle + x);
    m_placedX = getMyAbsoluteX();
    m_segmentXSum += x;
    double min = 0.0;
    double max = 0.0;
    // A caller may hand in the machine range as minimum and maximum, which saves asking the
    // processor for each stitch.
    if (range != nullptr)
    {
        min = range[0];
        max = range[1];
    }
    else
    {
        machineRange(min, max);
    }
    const double ffx = static_cast<const CAction*>(action)->getFfx();
    // May rebuild the command that out holds, so a caller that still needs the last one must keep
    // another handle to it.
    CCommand::renew(out, eSew, m_placedX, x, y, min, max, ffx);
    m_accumulatedFfy += out->getMyFFY();
    if (m_mode != eSeparateMode && patternIsTapered())
    {
        taperInSegment(out);
    }
    out->setMyFFX(scaledX ? ffx * m_scaleFactor : ffx);

    // getNext's bookkeeping for a plain stitch.
    ++m_commandsMade;
    m_startPasses = 0;
    return true;
}

// Tapers a stitch along the current segment: its length, the stitches' way so far and its scaled
// extent.
void CCommandCreator::taperInSegment(const CCommandPtr& command)
{
    double length = 0.0;
    double extent = 0.0;
    controlInput(m_segment, PARI::SEW_SEGMENT_LENGTH, length);
    if (auto* segment = dynamic_cast<CSegment*>(m_segment))
    {
        segment->getScaledExtendY(extent);
    }
    taper(command, length, m_accumulatedFfy, extent);
}

// Pulls a stitch towards the centre line by a share k: 1 leaves its X, 0 puts it on the line. The
// relative move is then measured from the last tapered stitch, so the calls must follow the sewing
// order.
void CCommandCreator::taper(const CCommandPtr& command, double segmentLength, double accumulatedFfy,
                            double scaledExtentY)
{
    if (command.isNull())
    {
        return;
    }
    double k = 1.0;
    double accumulatedLength = 0.0;
    double length = segmentLength;
    if (controlInput(m_segment, PARI::SEW_SEGMENT_LENGTH, length) &&
        controlInput(m_segment, PARI::SEW_SEGMENT_ACCUMULATED_LENGTH, accumulatedLength))
    {
        double angle = 0.0;
        controlInput(m_segment, PARI::SEW_SEGMENT_TAPERING_ANGLE, angle);
        const float a = static_cast<float>(angle);
        // Angles from -0.1 up to but not including 0.1 count as no taper and leave k at 1.
        if (!(a >= -0.1F && a < 0.1F))
        {
            const bool decreasing = a < 0.0F;
            if (std::fabs(length) > 0.001)
            {
                if (!decreasing)
                {
                    // A widening taper grows with the way sewn: 5 of a length of 20 gives 0.25.
                    k = accumulatedFfy / length;
                }
                else
                {
                    double q = 0.0;
                    if (scaledExtentY > 0.0)
                    {
                        q = length;
                        // Takes off whole extents until the rest is below zero, so that the
                        // narrowing ends with a whole pattern. Length 20 and extent 6 leave -4:
                        // the taper starts after a way of 4 and reaches the centre at 24, the end
                        // of the fourth pattern. An extent of zero or less would never end the
                        // loop, hence the test above.
                        while (q >= 0.0)
                        {
                            q -= scaledExtentY;
                        }
                    }
                    k = (q + accumulatedFfy) / length;
                }
            }
            k = std::clamp(k, 0.0, 1.0);
            if (decreasing)
            {
                // The share was computed as the part already narrowed, so it is turned round after
                // clamping: 0.8 becomes 0.2.
                k = 1.0 - k;
            }
        }
    }
    double centre = 0.0;
    controlInput(m_segment, PARI::SEW_SEGMENT_TAPERING_CENTER_LINE_POSITION, centre);
    // A segment with its own break property is sewn entirely on the centre line, whatever the
    // angle gave.
    if (hasOwn(m_segment, PARI::SEW_BREAK_AT_END))
    {
        k = 0.0;
    }
    double w0 = m_designMax - m_designMin;
    double scaleX = 0.0;
    if (ownDouble(m_pattern, PARI::SEW_PATTERN_SCALE_X, scaleX))
    {
        w0 *= scaleX;
    }
    double w = m_designMax - m_designMin;
    double factor = 0.0;
    if (readHeld(m_scalerX, m_scalerXReading, factor))
    {
        w *= factor;
    }
    double t = 0.0;
    readHeld(m_translatorX, m_translatorXReading, t);
    // Half the difference between the width from the pattern's own scale and the present width,
    // weighted by the translator: widths 8 and 4 with t = 1 shift the taper by 2.
    const double g = std::fabs(w0 - w) / 2.0 * t;
    // With X at 2, k at 0.25, centre 0 and no shift, the result is 0.5; a width of 4 and centre 1
    // would give 2.0.
    const double absX = command->getMyAbsX() * k + (1.0 - k) * (w / 2.0) * centre + g;
    const double relX = absX - m_lastTaperedX;
    const int kind = command->getKind();
    // Origin notices keep their coordinates; only their X is noted below.
    if (kind == eCombinationOrigin || kind == ePatternOrigin || kind == eSegmentOrigin)
    {
    }
    else if (kind == eStopSkip)
    {
        command->setMyAbsX(0.0);
        // The stop command returns to zero from the tapered position, not from the untapered sum
        // that createCommand had put in.
        command->setMyRelX(-m_lastTaperedX);
    }
    else
    {
        command->setMyAbsX(absX);
        command->setMyRelX(relX);
    }
    // Read back from the command because its setter rounds and clamps; the next relative move must
    // start from the X that was really given out.
    m_lastTaperedX = command->getMyAbsX();
}

} // namespace USP
