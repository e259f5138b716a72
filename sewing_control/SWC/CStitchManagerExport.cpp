// The stitch manager's export of the sewing pattern as embroidery designs, when the machine
// changes from sewing to embroidery: the snapshot's stitches of the whole combination, walked
// with the repeat counts of the processor, become two EXP designs (one colour, and one colour
// per segment). The moves are written one entry late, so that the step of each segment's first
// entry joins the move before it and the skip flag of an entry decides how the next move is
// written. Sewing controller thread.
#include "sewing_control/SWC/CStitchManager.h"

#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/CUspManager.h"
#include "pattern_processor/USP/IProcessor.h"
#include "runtime/MSBI/CSewCombinationStitches.h"
#include "serialisation/TCSI/ETraceLevel.h"
#include "sewing_control/SWC/CSewingController.h"
#include "sewing_control/SWC/CSwcExpGenerator.h"
#include "sewing_control/SWC/CSwcStitchSnapShot.h"
#include "sewing_control/SWC/SWCAccess.h"

#include <cstdint>
#include <string>

namespace SWC
{

namespace
{

// The processor's repeat count of the key, when the parameter has a value; else 1. A count of
// 0 is the endless repetition of sewing, which a design cannot hold: it is written once, like
// any count below 1, rather than not at all.
int exportRepeatCount(USP::IProcessor* processor, int id)
{
    const PARI::CParameterPtr parameter = processor->getControlLinkParameter(id);
    if (!PARI::CParameter::hasValue(parameter, PARI::TEMP, true))
        return 1;
    const int32_t count = parameter->getValue(PARI::TEMP, true)->getLong();
    return count < 1 ? 1 : static_cast<int>(count);
}

struct SExportStep
{
    int32_t x = 0;
    int32_t y = 0;
};

// The walk's working values, kept across patterns, segments and repetitions.
class CExportWalk
{
public:
    CExportWalk(CSwcExpGenerator& monochrome, CSwcExpGenerator& multiColor)
        : m_monochrome(monochrome), m_multiColor(multiColor)
    {
    }

    void segment(const MSBI::CSewSegmentStitches& segment, int32_t patternType)
    {
        const bool connecting = patternType == CStitchManager::CONNECTING_STITCH;
        MSBI::CSewSegmentStitches::CSewStitchIterator it;
        size_t count = 0;
        segment.getFirstStitch(it);
        while (segment.getNextStitch(it) != nullptr)
            ++count;
        size_t position = 0;
        segment.getFirstStitch(it);
        for (const MSBI::CSewSegmentStitches::CStitch* entry = segment.getNextStitch(it);
             entry != nullptr; entry = segment.getNextStitch(it), ++position)
        {
            const SExportStep step{entry->getFirstDelta(), entry->getSecondDelta()};
            if (m_atSegmentStart)
            {
                m_nextIsJump = connecting;
                m_segmentStart = step;
                m_atSegmentStart = false;
                if (m_firstEntry)
                    m_pending = SExportStep{};
                else
                    add(step);
                m_firstEntry = false;
                continue;
            }
            writePending(m_nextIsJump);
            m_nextIsJump = (entry->isMove() && position + 1 < count) || connecting;
            if (m_colourChangePending)
            {
                m_multiColor.writeColorChange();
                m_colourChangePending = false;
                m_multiColorUsed = true;
            }
            m_pending = step;
        }
        m_atSegmentStart = true;
    }

    // After all repetitions of a segment, and after each repetition of a pattern.
    void nextColour()
    {
        m_atSegmentStart = true;
        m_colourChangePending = true;
    }

    void finish()
    {
        add(m_segmentStart);
        writePending(false);
        m_monochrome.writeEnd();
        m_multiColor.writeEnd();
    }

    bool isMultiColorUsed() const { return m_multiColorUsed; }

private:
    void add(const SExportStep& step)
    {
        m_pending.x += step.x;
        m_pending.y += step.y;
    }

    void writePending(bool jump)
    {
        for (CSwcExpGenerator* generator : {&m_monochrome, &m_multiColor})
        {
            if (jump)
                generator->writeJump(m_pending.x, m_pending.y);
            else
                generator->writeStitch(m_pending.x, m_pending.y);
        }
    }

    CSwcExpGenerator& m_monochrome;
    CSwcExpGenerator& m_multiColor;
    SExportStep m_pending;
    SExportStep m_segmentStart;
    bool m_atSegmentStart = true;
    bool m_firstEntry = true;
    bool m_nextIsJump = false;
    bool m_colourChangePending = false;
    bool m_multiColorUsed = false;
};

} // namespace

bool CStitchManager::feedExportGenerators(const MSBI::CSewCombinationStitches& stitches,
                                          int combinationRepeat, int patternRepeat,
                                          CSwcExpGenerator& monochrome,
                                          CSwcExpGenerator& multiColor)
{
    CExportWalk walk(monochrome, multiColor);
    const int32_t patternCount = stitches.getPatternCount();
    bool ended = false;
    for (int round = 0; round < combinationRepeat && !ended; ++round)
    {
        const bool lastRound = round + 1 == combinationRepeat;
        int position = 0;
        MSBI::CSewCombinationStitches::CPatternIterator patterns;
        stitches.getFirstPattern(patterns);
        for (MSBI::CSewPatternStitchesPtr pattern; stitches.getNextPattern(patterns, pattern);)
        {
            if (pattern.isNull())
                continue;
            ++position;
            const int32_t type = pattern->getPatternType();
            // The machine ends on the pattern before a trailing connecting stitch.
            if (lastRound && position >= patternCount && type == CONNECTING_STITCH)
            {
                ended = true;
                break;
            }
            for (int repetition = 0; repetition < patternRepeat; ++repetition)
            {
                MSBI::CSewPatternStitches::CSegmentIterator segments;
                pattern->getFirstSegment(segments);
                for (MSBI::CSewSegmentStitchesPtr segment;
                     pattern->getNextSegment(segments, segment);)
                {
                    if (segment.isNull())
                        continue;
                    for (int16_t r = 0; r < segment->getRepeatCount(); ++r)
                        walk.segment(*segment, type);
                    walk.nextColour();
                }
                walk.nextColour();
            }
        }
    }
    walk.finish();
    return walk.isMultiColorUsed();
}

void CStitchManager::exportSewingPattern()
{
    int combinationRepeat = 1;
    int patternRepeat = 1;
    if (USP::CUspManager::exists())
    {
        USP::IProcessor* processor = getUspProcessor();
        combinationRepeat = exportRepeatCount(processor, PARI::SEW_COMBINATION_REPEAT_COUNT);
        patternRepeat = exportRepeatCount(processor, PARI::SEW_PATTERN_REPEAT_COUNT);
    }
    CSwcStitchSnapShot* snapshot =
        itsCSewingController != nullptr ? itsCSewingController->getStitchSnapShot() : nullptr;
    const MSBI::CSewCombinationStitches* stitches =
        snapshot != nullptr ? snapshot->buildForExport(true) : nullptr;
    if (stitches == nullptr)
    {
        trace(TCSI::eWarning, "CStitchManager::exportSewingPattern: no stitches to export");
        return;
    }
    CSwcExpGenerator monochrome;
    CSwcExpGenerator multiColor;
    const bool multiColorUsed =
        feedExportGenerators(*stitches, combinationRepeat, patternRepeat, monochrome, multiColor);
    const PARI::CParameterPtr monochromeOnly =
        PARI::CMsgPARParameterChanged::getLastParameter(PARI::SEW_SHOW_MONOCHROME_ONLY);
    std::string name;
    if (PARI::CParameter::hasValue(monochromeOnly, PARI::TEMP, true) &&
        !monochromeOnly->getValue(PARI::TEMP, true)->getBool() && multiColorUsed)
    {
        CSwcExpGenerator::getMultiColorName(name);
        static_cast<void>(multiColor.saveAs(name));
    }
    CSwcExpGenerator::getMonochromeName(name);
    static_cast<void>(monochrome.saveAs(name));
}

} // namespace SWC
