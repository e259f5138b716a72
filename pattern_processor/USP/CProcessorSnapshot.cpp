// The processor's snapshots: what the processor would sew, taken by a command iterator of the
// snapshot's own so that the sewing walk and the processor's position never move. getSnapshot
// hands the commands over as they come; getVisualStitchSnapshot turns them into the stitch
// records of the sewing screen's preview, in integer micrometres: one record per pattern, per
// segment and per stitch. A segment's commands are gathered until its stop-skip command and
// then turned into stitches in one go, because a tapered segment with a repeat count is shown
// expanded and the needle's X is closed back to the segment's start at its end. Runs on the
// sewing controller's thread inside the processor's calls; no locks.
#include "pattern_processor/USP/CProcessor.h"

#include "parameters/PARI/CReadParamSet.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "parameters/PARI/ValueGeneration.h"
#include "pattern_model/USP/AElement.h"
#include "pattern_model/USP/CElementVector.h"
#include "pattern_model/USP/IOperand.h"
#include "pattern_model/USP/LinkGeneration.h"
#include "pattern_processor/USP/prefetchAction.h"
#include "runtime/MSBI/CSewCombinationStitches.h"
#include "serialisation/BTI/TextUtilities.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "sewing_control/SWC/CIntervalSet.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace USP
{

namespace
{

constexpr int32_t kSecuringType = 31;
constexpr int32_t kBreakType = 32;
constexpr int32_t kWrapType = 35;
constexpr int32_t kConnectingType = 44;

using Iterator = CProcessor::CCommandIterator;

// truncated's way for a value beyond the record's width, or not a number (0).
[[gnu::noinline]] int32_t saturated(double value)
{
    if (!(value == value))
    {
        return 0;
    }
    const double t = std::trunc(value);
    return static_cast<int32_t>(
        std::clamp(t, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX)));
}

// Truncation toward zero into the record's width; values beyond it saturate. Inline: a stitch
// takes it five times.
inline int32_t truncated(double value)
{
#if defined(__SSE2__)
    // The conversion truncates toward zero and gives INT32_MIN for whatever it cannot convert,
    // so one test finds the values beyond the width (and INT32_MIN itself, which saturated
    // gives back).
    const int32_t whole = _mm_cvttsd_si32(_mm_set_sd(value));
    if (whole != INT32_MIN) [[likely]]
    {
        return whole;
    }
#else
    // Inside the width the conversion itself truncates toward zero.
    if (value > -2147483648.0 && value < 2147483648.0) [[likely]]
    {
        return static_cast<int32_t>(value);
    }
#endif
    return saturated(value);
}

int16_t narrow(int32_t value)
{
    return static_cast<int16_t>(std::clamp(value, int32_t(INT16_MIN), int32_t(INT16_MAX)));
}

bool hasValue(const PARI::CParameterPtr& parameter, int layer, bool inherit)
{
    return PARI::CParameter::hasValue(parameter, layer, inherit) &&
           parameter->hasNumericValue(layer, inherit);
}

// The parameter's value in the layer, or nothing (false, value kept).
bool numberOf(const PARI::CParameterPtr& parameter, int layer, bool inherit, double& value)
{
    if (!hasValue(parameter, layer, inherit))
    {
        return false;
    }
    value = parameter->getValue(layer, inherit)->getDouble();
    return true;
}

// A bool, long or float value that is not 0; false without one.
bool flagOf(const PARI::CParameterPtr& parameter)
{
    if (!PARI::CParameter::hasValue(parameter, PARI::TEMP, true))
    {
        return false;
    }
    const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
    return (value->isBool() || value->isNumeric()) && value->getBool();
}

float floatOf(const PARI::CParameterPtr& parameter, int layer, bool inherit)
{
    return hasValue(parameter, layer, inherit) ? parameter->getValue(layer, inherit)->getFloat()
                                               : 0.0F;
}

int32_t ownType(AElement* pattern)
{
    int32_t type = 0;
    if (pattern != nullptr)
    {
        pattern->getOwnLong(PARI::SEW_PATTERN_TYPE, type);
    }
    return type;
}

bool isStopSkip(int kind)
{
    return kind == eStopSkip || kind == eStopSkipMove;
}

// The iterator's end rule: once it has held, the first command for which it no longer holds
// ends the walk. A walk also ends when it comes back to a pattern it has taken: a single
// pattern starts over at its end and a wrap pattern sends the walk back, so a walk of the
// whole combination may never meet its last pattern.
class CWalkEnd
{
public:
    CWalkEnd(int patternIndex, int segmentIndex, bool visual)
        : m_pattern(patternIndex), m_segment(segmentIndex), m_visual(visual)
    {
    }

    // False when the command just taken is past the end.
    bool admits(Iterator& iterator, const CCommandPtr& command)
    {
        // A plain action's stitch is neither an origin nor a segment's last action.
        if (iterator.isAtPlainAction())
        {
            return !m_held;
        }
        return admitsOther(iterator, command);
    }

private:
    [[gnu::noinline]] bool admitsOther(Iterator& iterator, const CCommandPtr& command)
    {
        if (command->getKind() == ePatternOrigin)
        {
            const int index = iterator.getPosition().getPatternIndex();
            if (std::find(m_taken.begin(), m_taken.end(), index) != m_taken.end())
            {
                return false;
            }
            m_taken.push_back(index);
        }
        // Each rule below asks for the segment's last action.
        const bool holds =
            (m_pattern >= 0 && iterator.isLastActionOfPattern(false)) ||
            (m_visual && m_segment >= 0 && iterator.isLastAction(false)) ||
            (m_pattern == -1 && iterator.isLastPattern() && iterator.isLastActionOfPattern(false));
        if (m_held && !holds)
        {
            return false;
        }
        m_held = m_held || holds;
        return true;
    }

    int m_pattern;
    int m_segment;
    bool m_visual;
    bool m_held = false;
    std::vector<int> m_taken;
};

// A walk visits every element of the combination at most once, each with a bounded number of
// commands; a walk far beyond that (a repeat that never ends) is cut off. The elements are
// counted only as far as the walk has gone, so a walk that ends does not visit the whole
// combination a second time for its bound.
class CWalkLimit
{
public:
    explicit CWalkLimit(AElement* combination)
        : m_perElement(16 + CCommandCreator::securingData().size())
    {
        if (combination != nullptr)
        {
            m_open.push_back({combination, 0});
        }
    }

    // True while a walk that has taken this many commands may take another.
    bool admits(std::size_t taken)
    {
        if (taken < m_bound) [[likely]]
        {
            return true;
        }
        while (taken >= m_bound && !m_open.empty())
        {
            countMore();
        }
        return taken < m_bound;
    }

private:
    struct COpen
    {
        AElement* element;
        int next;
    };

    void countMore()
    {
        for (int counted = 0; counted < kStep && !m_open.empty();)
        {
            COpen& top = m_open.back();
            if (top.next >= top.element->getChildCount())
            {
                m_open.pop_back();
                continue;
            }
            AElement* child = top.element->getChild(top.next++);
            if (child != nullptr)
            {
                ++m_counted;
                ++counted;
                m_open.push_back({child, 0});
            }
        }
        m_bound = (m_counted + 1) * m_perElement;
    }

    static constexpr int kStep = 64;
    std::size_t m_perElement;
    // The combination itself, or the one element a walk without one is allowed.
    std::size_t m_counted = 1;
    std::size_t m_bound = (m_counted + 1) * m_perElement;
    std::vector<COpen> m_open;
};

// One visual snapshot: the state the walk carries from command to command.
class CVisualSnapshot
{
public:
    CVisualSnapshot(CProcessor& processor, Iterator& iterator,
                    MSBI::CSewCombinationStitches& records, int patternIndex)
        : m_processor(processor), m_iterator(iterator), m_records(records)
    {
        m_combinationAngle =
            floatOf(processor.getControlLinkParameter(PARI::SEW_COMBINATION_ORIENTATION_ANGLE),
                    PARI::TEMP, true);
        m_patternCounter = patternIndex >= 0 ? patternIndex - 1 : patternIndex;
        m_records.clearPatterns();
    }

    void setRange(const SWC::CIntervalSet* range, bool* inRange)
    {
        m_range = range;
        m_inRange = inRange;
    }

    void take(const CCommandPtr& command)
    {
        CCommand& c = *command;
        const int kind = c.getKind();
        if (kind == ePatternOrigin)
        {
            patternOrigin();
            return;
        }
        if (kind == eSegmentOrigin)
        {
            segmentOrigin(command);
            return;
        }
        if (m_segment == nullptr || c.getMyIsSecuringStitch())
        {
            return;
        }
        if (m_iterator.isAtPlainAction())
        {
            prefetchAhead();
        }
        const double angle = static_cast<double>(m_combinationAngle + m_patternAngle);
        c.setMyAngle(angle);
        // A command without an angle is not turned.
        if (angle != 0.0)
        {
            m_iterator.rotate(command);
        }
        if (m_connecting)
        {
            if (kind != eStartSkip)
            {
                c.setMyFFX(m_connectingFfx / 1000.0);
                c.setMyFFY(m_connectingFfy / 1000.0);
            }
        }
        else
        {
            setBalanceValues(command);
        }
        m_steps.push_back({kind, c.getMyAbsX(), c.getMyFFX(), c.getMyFFY(), c.getMyAuxValue1(),
                           c.getMyAuxValue2()});
        if (isStopSkip(kind))
        {
            getSegmentSnapshot(m_sideway || m_angle);
            m_steps.clear();
            m_passes = 0;
        }
    }

private:
    // A walk of a large combination meets each action's element once, cold: the elements a
    // few actions ahead, in this segment or the next, are asked for early so that the walk's
    // tests of them find them in the cache.
    void prefetchAhead()
    {
        AElement* segment = m_iterator.getCreator().getCurrentSegment();
        if (segment != m_ahead.segment)
        {
            m_ahead.segment = segment;
            m_ahead.children = segment != nullptr ? segment->getChildren() : nullptr;
            m_ahead.next = nullptr;
            AElement* pattern = m_iterator.getPosition().getPattern();
            const int index = m_iterator.getPosition().getSegmentIndex();
            if (pattern != nullptr && segment != nullptr && segment->getParent() == pattern &&
                index >= 0 && index + 1 < pattern->getChildCount())
            {
                AElement* next = pattern->getChild(index + 1);
                m_ahead.next = next != nullptr ? next->getChildren() : nullptr;
            }
        }
        if (m_ahead.children == nullptr)
        {
            return;
        }
        std::size_t index =
            static_cast<std::size_t>(m_iterator.getPosition().getActionIndex()) + kAhead;
        const CElementVector* children = m_ahead.children;
        if (index >= children->size())
        {
            index -= children->size();
            children = m_ahead.next;
            if (children == nullptr)
            {
                return;
            }
        }
        prefetchAction(children->at(index));
    }

    // Far enough ahead for the memory's latency at the walk's pace, near enough that the
    // elements are still in the cache when the walk reaches them.
    static constexpr std::size_t kAhead = 24;
    struct SAhead
    {
        AElement* segment = nullptr;
        const CElementVector* children = nullptr;
        const CElementVector* next = nullptr;
    };
    SAhead m_ahead;

    // The plain actions of a segment (nothing of their own) share their balance links and
    // the properties that select them: read once for the segment while no value or link moves.
    void setBalanceValues(const CCommandPtr& command)
    {
        if (!m_iterator.isAtPlainAction())
        {
            m_processor.setBalanceValues(m_iterator.getPosition().getTarget(), command);
            return;
        }
        const AElement* segment = m_iterator.getCreator().getCurrentSegment();
        const uint64_t values = PARI::valueGeneration();
        const uint32_t links = linkGeneration();
        if (m_balance.segment != segment || m_balance.values != values || m_balance.links != links)
        {
            // The creator's element is the position's target after a plain step.
            m_processor.balanceValues(m_iterator.getCreator().getCurrentElement(), m_balance.found,
                                      m_balance.value);
            m_balance.segment = segment;
            m_balance.values = values;
            m_balance.links = links;
        }
        if (m_balance.found[0])
        {
            command->setMyAuxValue1(m_balance.value[0]);
        }
        if (m_balance.found[1])
        {
            command->setMyAuxValue2(m_balance.value[1]);
        }
    }

    struct SBalance
    {
        const AElement* segment = nullptr;
        uint64_t values = 0;
        uint32_t links = 0;
        bool found[2] = {false, false};
        float value[2] = {0.0F, 0.0F};
    };
    SBalance m_balance;

    PARI::CParameterPtr linkAt(int id, int pattern)
    {
        return m_processor.getControlLinkParameterAt(id, pattern, -1, -1);
    }

    void patternOrigin()
    {
        m_angle = false;
        m_connecting = false;
        AElement* pattern = m_iterator.getPosition().getPattern();
        const int position = m_iterator.getPosition().getPatternIndex();
        // The walk steps over securing and wrap patterns: the counter follows the walk, so the
        // links read below are those of the pattern whose records are made.
        m_patternCounter = position >= 0 ? position : m_patternCounter + 1;
        PARI::CReadParamSet parameters;
        if (pattern == nullptr)
        {
            m_pattern = nullptr;
            m_segment = nullptr;
            return;
        }
        int32_t type = 0;
        if (pattern->getOwnLong(PARI::SEW_PATTERN_TYPE, type))
        {
            PARI::CParameterHandle copy;
            pattern->getOwnPropertyCopy(copy, PARI::SEW_PATTERN_TYPE);
            parameters.addParameter(copy);
            if (type == kConnectingType)
            {
                findConnectingOffsets();
                m_connecting = true;
            }
        }
        if (!m_connecting && pattern->hasProperty(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION) &&
            pattern->getOwnFlag(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION))
        {
            PARI::CParameterHandle copy;
            pattern->getOwnPropertyCopy(copy, PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION);
            parameters.addParameter(copy);
            m_sideway = true;
        }
        double skip = 0.0;
        if (numberOf(linkAt(PARI::SEW_SKIP_STITCHES_COUNT, m_patternCounter), PARI::TEMP, true,
                     skip))
        {
            m_skipCount = static_cast<int32_t>(skip);
        }
        double angle = 0.0;
        if (numberOf(linkAt(PARI::SEW_COMBINATION_ORIENTATION_ANGLE, -1), PARI::TEMP, true,
                     angle) &&
            angle != 0.0)
        {
            m_angle = true;
        }
        const bool connectingOutput = stateOutputType() == kConnectingType;
        const PARI::CParameterPtr patternAngle =
            linkAt(PARI::SEW_PATTERN_ORIENTATION_ANGLE, m_patternCounter);
        angle = 0.0;
        const bool hasAngle = connectingOutput ? numberOf(patternAngle, PARI::DEFAULT, false, angle)
                                               : numberOf(patternAngle, PARI::TEMP, true, angle);
        if (hasAngle && angle != 0.0)
        {
            m_angle = true;
        }
        if (m_angle && !connectingOutput)
        {
            parameters.addParameter(PARI::CParameterHandle(new PARI::CParameter(
                PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, new PARI::CVariant(true))));
        }
        m_pattern = m_records.addPattern(narrow(position),
                                         narrow(pattern->getRepeatCountSnapshot()), parameters);
        m_segment = nullptr;
    }

    int32_t stateOutputType()
    {
        double type = 0.0;
        numberOf(
            m_processor.getStateOutputParameterAt(PARI::SEW_PATTERN_TYPE, m_patternCounter, -1, -1),
            PARI::TEMP, true, type);
        return static_cast<int32_t>(type);
    }

    // The next real pattern after the connecting one (wrapping) gives the offsets.
    void findConnectingOffsets()
    {
        AElement* combination = m_iterator.getPosition().getRoot();
        const int count = combination != nullptr ? combination->getChildCount() : 0;
        int index = m_patternCounter + 1;
        for (int inspected = 0; inspected < count; ++inspected, ++index)
        {
            if (index >= count)
            {
                index = 0;
            }
            AElement* candidate = combination->getChild(index);
            if (candidate == nullptr)
            {
                continue;
            }
            const int32_t type = ownType(candidate);
            if (type == kSecuringType || type == kBreakType || type == kWrapType)
            {
                continue;
            }
            const struct
            {
                int id;
                double* target;
            } offsets[] = {{PARI::SEW_CHANGE_PATTERN_OFFSET_X, &m_connectingFfx},
                           {PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X, &m_connectingBx},
                           {PARI::SEW_CHANGE_PATTERN_OFFSET_Y, &m_connectingFfy},
                           {PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y, &m_connectingBy}};
            for (const auto& offset : offsets)
            {
                const PARI::CParameterPtr parameter = linkAt(offset.id, index);
                if (hasValue(parameter, PARI::TEMP, true))
                {
                    *offset.target =
                        static_cast<double>(parameter->getValue(PARI::TEMP, true)->getLong());
                }
            }
            return;
        }
    }

    void segmentOrigin(const CCommandPtr& command)
    {
        const PARI::CParameterPtr angle =
            linkAt(PARI::SEW_PATTERN_ORIENTATION_ANGLE, m_patternCounter);
        m_patternAngle =
            m_connecting ? floatOf(angle, PARI::DEFAULT, false) : floatOf(angle, PARI::TEMP, true);
        AElement* segment = m_iterator.getPosition().getSegment();
        int32_t repeat = 1;
        if (!m_connecting && segment != nullptr)
        {
            repeat = segment->getRepeatCountSnapshot();
        }
        command->setMyRepeatCount(repeat);
        if (m_pattern == nullptr || segment == nullptr)
        {
            return;
        }
        if (!m_processor.findControlLink(PARI::SEW_TAPERING_IS_ACTIVE).isNull() &&
            !segment->hasProperty(PARI::SEW_SEGMENT_CHANGE))
        {
            m_passes = repeat;
            repeat = 1;
        }
        int index = m_iterator.getPosition().getSegmentIndex();
        if (flagOf(linkAt(PARI::SEW_PATTERN_MIRROR_VERTICAL, m_patternCounter)))
        {
            AElement* pattern = m_iterator.getPosition().getPattern();
            index = pattern->getChildCount() - index - 1;
        }
        m_segment = m_pattern->addSegment(narrow(index), narrow(repeat));
    }

    // ---- the stitches of one segment ----

    // What a stitch takes of a segment's command, so that the command itself is not kept. The
    // relative X is left out, as no stitch shows it.
    struct SStep
    {
        int32_t kind;
        double absX;
        double ffx;
        double ffy;
        float aux1;
        float aux2;
    };

    // What the accumulator's setters make of a value: rounded to the grid, and the X kept inside
    // the range. A value met before is not rounded again: a segment's stitches mostly repeat
    // their feed and swing between few needle positions. Values that compare equal (the two
    // zeros) are made the same.
    struct SMade
    {
        double given = std::numeric_limits<double>::quiet_NaN();
        double made = 0.0;
    };

    template <void (CCommand::*set)(double), double (CCommand::*get)() const, std::size_t size>
    static double made(CCommand& scratch, SMade (&memo)[size], unsigned& next, double value)
    {
        for (const SMade& known : memo)
        {
            if (value == known.given)
            {
                return known.made;
            }
        }
        (scratch.*set)(value);
        SMade& taken = memo[next];
        next = (next + 1) % size;
        taken.given = value;
        taken.made = (scratch.*get)();
        return taken.made;
    }

    // A segment's pass folds its commands into one accumulator, held here as plain values. The
    // command a is the accumulator as the skip rule and the tapering take it, and lends its
    // setters for the rounding.
    struct CPass
    {
        CCommandPtr a;
        CCommand* command = nullptr;
        double xMin = 0.0;
        double xMax = 0.0;
        int32_t kind = eSew;
        double absX = 0.0;
        double ffx = 0.0;
        double ffy = 0.0;
        float aux1 = 0.0F;
        float aux2 = 0.0F;
        bool finalize = true;
        bool startSeen = false;
        int32_t n = 0;
        double lastAbsX = 0.0;
        int32_t xAccumulator = 0;
        double accumulatedFfy = 0.0;
        int32_t startBx = 0;
        int32_t startBy = 0;
        SMade madeX[2];
        unsigned nextX = 0;
        SMade madeFfx[1];
        unsigned nextFfx = 0;
        SMade madeFfy[1];
        unsigned nextFfy = 0;

        double roundedX(double value)
        {
            return made<&CCommand::setMyAbsX, &CCommand::getMyAbsX>(*command, madeX, nextX, value);
        }
        double roundedFfx(double value)
        {
            return made<&CCommand::setMyFFX, &CCommand::getMyFFX>(*command, madeFfx, nextFfx,
                                                                  value);
        }
        double roundedFfy(double value)
        {
            return made<&CCommand::setMyFFY, &CCommand::getMyFFY>(*command, madeFfy, nextFfy,
                                                                  value);
        }
    };

    // Folds c into the accumulator; true when c makes no stitch. restart: the skip rule wants
    // the pass to begin again.
    bool mergeSnapshotCommand(CPass& s, const SStep& c, bool finalPass, bool& restart)
    {
        if (c.kind == eStartSkip && s.startSeen)
        {
            // What incrementValues adds up of what a stitch shows.
            s.absX = s.roundedX(c.absX);
            s.ffx = s.roundedFfx(s.ffx + c.ffx);
            s.ffy = s.roundedFfy(s.ffy + c.ffy);
            s.kind = eSew;
        }
        else
        {
            if (c.kind == eStartSkip)
            {
                s.startSeen = true;
            }
            s.kind = c.kind;
            s.absX = s.roundedX(c.absX);
            s.ffy = s.roundedFfy(c.ffy);
            s.ffx = s.roundedFfx(c.ffx);
        }
        s.aux1 = c.aux1;
        s.aux2 = c.aux2;
        restart = false;
        // Without a skip count the rule changes nothing; it changes only the kind.
        if (m_skipCount > 0)
        {
            s.command->setKind(s.kind);
            restart = Iterator::applySkipStitches(m_skipCount, s.n, s.a, isStopSkip(c.kind));
            s.kind = s.command->getKind();
        }
        return (c.kind == eStopSkip && !finalPass) || restart;
    }

    // Whether the walk's element is tapered, with its segment's length and scaled extent. A
    // segment's commands are turned into stitches while the walk stands at its end, and nothing
    // on the way changes the tree or a value, so they are read once for all its commands.
    struct STapering
    {
        bool active = false;
        double length = 0.0;
        double extent = 0.0;
    };

    STapering segmentTapering()
    {
        STapering tapering;
        AElement* element = m_iterator.getPosition().getTarget();
        if (element == nullptr || !element->hasEffectiveProperty(PARI::SEW_TAPERING_IS_ACTIVE))
        {
            return tapering;
        }
        tapering.active = true;
        AElement* segment = m_iterator.getPosition().getSegment();
        if (segment != nullptr)
        {
            IOperandPtr link;
            segment->getControlInputOperand(link, PARI::SEW_SEGMENT_LENGTH);
            if (!link.isNull())
            {
                numberOf(PARI::CParameterPtr(link->getParameter().get()), PARI::TEMP, true,
                         tapering.length);
            }
        }
        if (element->getType() == AElement::TYPE_ACTION && element->getParent() != nullptr)
        {
            element->getParent()->getScaledExtendY(tapering.extent);
        }
        else if (element->getType() == AElement::TYPE_SEGMENT)
        {
            element->getScaledExtendY(tapering.extent);
        }
        return tapering;
    }

    // True when the segment is tapered: the accumulator is then tapered as the creator does.
    bool applySnapshotTapering(CPass& s, const STapering& tapering)
    {
        if (!tapering.active)
        {
            return false;
        }
        s.accumulatedFfy += s.ffy;
        // The tapering reads the accumulator's X and kind and sets its X.
        CCommand::renew(s.a, s.kind, s.absX, 0.0, s.ffy, s.xMin, s.xMax, s.ffx);
        s.command = s.a.get();
        m_iterator.getCreator().taper(s.a, tapering.length, s.accumulatedFfy, tapering.extent);
        s.absX = s.command->getMyAbsX();
        return true;
    }

    double machineMaximum(int id)
    {
        IOperandPtr link = m_processor.findControlLink(id);
        if (link.isNull())
        {
            return 0.0;
        }
        PARI::CParameterHandle parameter = link->getParameter();
        if (parameter.isNull() || parameter->getMax() == nullptr ||
            !parameter->getMax()->isNumeric())
        {
            return 0.0;
        }
        return parameter->getMax()->getDouble();
    }

    void computeStitchDeltas(CPass& s, int32_t& x, int32_t& y, int32_t& bx, int32_t& by)
    {
        x = truncated((s.absX - s.lastAbsX) * 1000.0) + truncated(s.ffx * 1000.0);
        y = truncated(s.ffy * 1000.0);
        if (m_connecting && s.kind != eStartSkip)
        {
            bx = truncated(m_connectingBx);
            by = truncated(m_connectingBy);
        }
        else
        {
            bx = truncated(m_rangeFfx * static_cast<double>(s.aux1) * 1000.0);
            by = truncated(m_rangeY * static_cast<double>(s.aux2) * 1000.0);
        }
        s.lastAbsX = s.absX;
    }

    // Stitches are gathered and handed to the segment's record in one go at the segment's end.
    // The room is made before a segment's stitches (it is kept from segment to segment), so a
    // stitch is one store.
    [[gnu::always_inline]] void add(int32_t x, int32_t y, int32_t bx, int32_t by, bool move)
    {
        if (m_stitchCount == m_stitches.size()) [[unlikely]]
        {
            makeRoom(2 * m_stitchCount + 1);
        }
        m_stitches[m_stitchCount++] =
            MSBI::CSewSegmentStitches::CStitch(x, y, narrow(bx), narrow(by), move ? 1 : 0);
    }

    [[gnu::noinline]] void makeRoom(std::size_t count)
    {
        if (m_stitches.size() < count)
        {
            m_stitches.resize(count, MSBI::CSewSegmentStitches::CStitch(0, 0, 0, 0, 0));
        }
    }

    // The X of a stop-skip closes the segment's X moves unless sideways or turned patterns
    // keep them.
    void closeX(CPass& s, int32_t& x, bool noXClosing)
    {
        if (s.xAccumulator != 0 && !noXClosing)
        {
            x -= s.xAccumulator;
            s.xAccumulator = 0;
        }
    }

    void addStitches(CPass& s, bool tapered, bool finalPass, bool noXClosing)
    {
        int32_t x = 0;
        int32_t y = 0;
        int32_t bx = 0;
        int32_t by = 0;
        computeStitchDeltas(s, x, y, bx, by);
        const int kind = s.kind;
        if (tapered)
        {
            s.xAccumulator += x;
            if (isStopSkip(kind))
            {
                closeX(s, x, noXClosing);
            }
            add(x, y, bx, by, kind != eSew);
        }
        else if (kind == eMove)
        {
            add(x, y, bx, by, true);
            s.xAccumulator += x;
        }
        else if (kind == eStartSkip)
        {
            if (m_iterator.isFirstSegment())
            {
                m_firstX = x;
                m_firstY = y;
            }
            s.startBx = bx;
            s.startBy = by;
            add(x, y, bx, by, true);
            s.xAccumulator = x;
        }
        else if (isStopSkip(kind))
        {
            s.xAccumulator += x;
            closeX(s, x, noXClosing);
            if (finalPass && m_iterator.isLastSegment() && s.finalize)
            {
                add(x + m_firstX, y + m_firstY, bx + s.startBx, by + s.startBy, false);
                add(-m_firstX, -m_firstY, 0, 0, true);
            }
            else
            {
                add(x, y, -bx, -by, true);
            }
        }
        else
        {
            add(x, y, bx, by, false);
            s.xAccumulator += x;
        }
        ++s.n;
        if (!isStopSkip(kind))
        {
            checkNeedleBar(s.lastAbsX);
        }
    }

    void checkNeedleBar(double absX)
    {
        if (m_range == nullptr || m_inRange == nullptr)
        {
            return;
        }
        double v = absX;
        BTI::roundToStep(v, m_processor.getTolerance());
        if (!m_range->contains(v))
        {
            *m_inRange = false;
        }
    }

    void getSegmentSnapshot(bool noXClosing)
    {
        double xMin = 0.0;
        double xMax = 0.0;
        m_processor.getMachineXRange(xMin, xMax);
        m_rangeFfx = machineMaximum(PARI::SEW_MACHINE_RANGE_FFX);
        m_rangeY = machineMaximum(PARI::SEW_MACHINE_RANGE_Y);
        CPass s;
        s.a = CCommand::create(eSew, 0.0, 0.0, 0.0, xMin, xMax, 0.0);
        s.command = s.a.get();
        s.xMin = xMin;
        s.xMax = xMax;
        int32_t finalize = 1;
        AElement* pattern = m_iterator.getPosition().getPattern();
        if (pattern != nullptr)
        {
            pattern->getOwnLong(PARI::SEW_FINALIZE_PATTERN, finalize);
        }
        s.finalize = finalize != 0;
        const int passes = std::max(m_passes, 1);
        // Each restart adds one stitch per other command, so k + 1 restarts reach every
        // remainder the count can reach; after them the pass goes on.
        const int maximumRestarts = std::max(m_skipCount, 0) + 1;
        const STapering tapering = segmentTapering();
        // A stitch a command and pass, and the two of a finalized pattern's closing.
        makeRoom(m_steps.size() * static_cast<std::size_t>(passes) + 2);
        m_stitchCount = 0;
        for (int pass = 0; pass < passes; ++pass)
        {
            const bool finalPass = pass == passes - 1;
            int restarts = 0;
            for (std::size_t i = 0; i < m_steps.size(); ++i)
            {
                const SStep& c = m_steps[i];
                bool restart = false;
                bool skip = mergeSnapshotCommand(s, c, finalPass, restart);
                if (restart)
                {
                    if (restarts < maximumRestarts)
                    {
                        ++restarts;
                        i = static_cast<std::size_t>(-1);
                        continue;
                    }
                    skip = c.kind == eStopSkip && !finalPass;
                }
                if (skip)
                {
                    continue;
                }
                const bool tapered = applySnapshotTapering(s, tapering);
                addStitches(s, tapered, finalPass, noXClosing);
            }
        }
        m_segment->addStitches(m_stitches.data(), m_stitchCount);
    }

    CProcessor& m_processor;
    Iterator& m_iterator;
    MSBI::CSewCombinationStitches& m_records;
    MSBI::CSewPatternStitches* m_pattern = nullptr;
    MSBI::CSewSegmentStitches* m_segment = nullptr;
    const SWC::CIntervalSet* m_range = nullptr;
    bool* m_inRange = nullptr;
    float m_combinationAngle = 0.0F;
    float m_patternAngle = 0.0F;
    int m_patternCounter = -1;
    int32_t m_skipCount = -1;
    bool m_connecting = false;
    bool m_angle = false;
    bool m_sideway = false;
    double m_connectingFfx = 0.0;
    double m_connectingFfy = 0.0;
    double m_connectingBx = 0.0;
    double m_connectingBy = 0.0;
    int m_passes = 0;
    // The segment's commands so far, and its stitches while they are made; both keep their
    // room from segment to segment.
    std::vector<SStep> m_steps;
    std::vector<MSBI::CSewSegmentStitches::CStitch> m_stitches;
    // How many of m_stitches the segment has made.
    std::size_t m_stitchCount = 0;
    double m_rangeFfx = 0.0;
    double m_rangeY = 0.0;
    // The deltas of the pattern's first start-skip, for the closing stitch of a finalized
    // pattern; they belong to this snapshot only.
    int32_t m_firstX = 0;
    int32_t m_firstY = 0;
};

// Takes the commands of a snapshot walk one by one until the walk ends; false when the walk
// was cut off at its limit instead.
template <typename Take>
bool walkToEnd(CProcessor::CCommandIterator& iterator, CWalkEnd& end, AElement* combination,
               Take take)
{
    CWalkLimit limit(combination);
    // Kept across the walk: a plain stitch is made again in the command no one else holds.
    CCommandPtr command;
    for (std::size_t taken = 0; limit.admits(taken); ++taken)
    {
        bool lastPattern = false;
        bool lastAction = false;
        bool lastActionOfPattern = false;
        iterator.getNextCommand(command, true, false, lastPattern, lastAction, lastActionOfPattern);
        if (command.isNull() || !end.admits(iterator, command))
        {
            return true;
        }
        take(command);
    }
    return false;
}

} // namespace

bool CProcessor::startSnapshot(CCommandIterator& iterator, int patternIndex, int segmentIndex,
                               const char* info)
{
    if (!m_processed || m_combination.isNull())
    {
        reportError(26, info);
        return false;
    }
    iterator.getCreator().setMode(CCommandCreator::eSeparateMode);
    iterator.bind(this);
    iterator.setFollowRepeats(false);
    iterator.getPosition().update(m_combination.get());
    return iterator.rewind(patternIndex, segmentIndex, -1, true);
}

bool CProcessor::getSnapshot(std::list<CCommandPtr>& commands, int patternIndex, int segmentIndex,
                             int actionIndex)
{
    TCSI_ASSERT(actionIndex == -1);
    (void)segmentIndex;
    CCommandIterator iterator(this);
    if (!startSnapshot(iterator, patternIndex, -1, "CProcessor::getSnapshot()"))
    {
        return false;
    }
    suppressNotifications();
    CWalkEnd end(patternIndex, -1, false);
    const bool complete = walkToEnd(iterator, end, m_combination.get(), [&](CCommandPtr& command) {
        AElement* element = iterator.getPosition().getTarget();
        if (command->getKind() == ePatternOrigin && element != nullptr)
        {
            command->setMyRepeatCount(element->getRepeatCountSnapshot());
            if (element->hasProperty(PARI::SEW_PATTERN_TYPE))
            {
                PARI::CParameterHandle type;
                element->getOwnPropertyCopy(type, PARI::SEW_PATTERN_TYPE);
                command->setParameter(type);
            }
        }
        else if (command->getKind() == eSegmentOrigin && element != nullptr)
        {
            command->setMyRepeatCount(element->getRepeatCountSnapshot());
        }
        setBalanceValues(element, command);
        commands.push_back(command);
    });
    restoreNotifications();
    if (!complete)
    {
        reportError(7, "CProcessor::getSnapshot()");
    }
    return complete;
}

bool CProcessor::getVisualStitchSnapshot(int patternIndex, int segmentIndex,
                                         MSBI::CSewCombinationStitches* stitches,
                                         PARI::CParameterPtr allowedRange, bool* inRange,
                                         double* /*unusedX*/, double* /*unusedY*/)
{
    CCommandIterator iterator(this);
    if (!startSnapshot(iterator, patternIndex, segmentIndex,
                       "CProcessor::getVisualStitchSnapshot()"))
    {
        return false;
    }
    TCSI_ASSERT(stitches != nullptr);
    SWC::CIntervalSet range;
    bool checkRange = false;
    const PARI::CVariant* rangeValue =
        allowedRange.isNull() ? nullptr : allowedRange->getValue(PARI::TEMP, true);
    if (rangeValue != nullptr && rangeValue->isDoubleList() && !rangeValue->getDoubleList().empty())
    {
        range.build(rangeValue->getDoubleList());
        checkRange = true;
    }
    suppressNotifications();
    CVisualSnapshot snapshot(*this, iterator, *stitches, patternIndex);
    snapshot.setRange(checkRange ? &range : nullptr, inRange);
    CWalkEnd end(patternIndex, segmentIndex, true);
    const bool complete = walkToEnd(iterator, end, m_combination.get(),
                                    [&](const CCommandPtr& command) { snapshot.take(command); });
    restoreNotifications();
    if (!complete)
    {
        reportError(7, "CProcessor::getVisualStitchSnapshot()");
    }
    return complete;
}

void CProcessor::getSewCommandUpdate()
{
    TCSI_FAIL("CProcessor::getSewCommandUpdate is not supported");
}

} // namespace USP
