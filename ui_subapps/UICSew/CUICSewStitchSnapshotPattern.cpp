// The pattern snapshot: merging bus data, the point walks and the decorated drawing.
#include "ui_subapps/UICSew/CUICSewStitchSnapshotPattern.h"

#include "parameters/PARI/EParameterId.h"
#include "platform/peg/PegScreen.h"
#include "platform/peg/PegThing.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "sewing_control/SWC/CIntervalSet.h"
#include "ui_framework/UIF/CUIFBitmapDrawer.h"
#include "ui_framework/UIF/CUIFWidget.h"
#include "ui_framework/UIF/UIFKit.h"
#include "ui_subapps/UICSew/UICSewPublished.h"
#include "ui_utilities/UICI/UICIParamRules.h"

#include <algorithm>
#include <cstring>

namespace UICSew
{

namespace
{

const uint16_t kBlue = UIF::makeRgb565(0, 0, 255);
const uint16_t kGrey = UIF::makeRgb565(70, 70, 70);
const uint16_t kGreen = UIF::makeRgb565(0, 221, 0);
// Given directly in 565 form: the top five bits 10111 make red 23 of 31, with green and blue at 0.
const uint16_t kRed = 0xB800;
const uint16_t kDarkBlue = UIF::makeRgb565(0, 0, 187);
const uint16_t kWhite = 0xFFFF;
const uint16_t kBlack = 0x0000;
// The kit's clicked signal, which every clickable widget sets in its signal mask.
constexpr uint16_t kClickedSignal = 0x100;

// All four edges count as inside. The coordinates stay 32 bits wide, because a mapped point can
// lie far outside the widget.
bool inside(const PegRect& r, int32_t x, int32_t y)
{
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

// A square of side 2 * half + 1 around (x, y): frame of the given width, filled.
void square(PegThing* widget, int32_t x, int32_t y, int half, int frame, uint16_t frameColour,
            uint16_t fillColour)
{
    widget->drawRectangle(PegRect(x - half, y - half, x + half, y + half),
                          PegColor(frameColour, fillColour, PegColor::Fill), frame);
}

// The needle's drawings of one point: kind 0 at x, kind 1 at x - off and x + off, kind 2 at
// all three.
template <class Draw> void atNeedles(int kind, int offset, Draw draw)
{
    if (kind != 0)
    {
        draw(-offset);
        draw(offset);
    }
    // For kind 2 the centre is drawn last, so where the drawings overlap the middle one stays on
    // top.
    if (kind != 1)
        draw(0);
}

} // namespace

// ---- segment items

void CUICSewStitchSnapshotPattern::CSegmentPresentationModel::CDrawer::drawMissing(PegThing* widget)
{
    if ((widget->getStyle() & SSF_HIDDEN) == 0)
        m_model->drawSegmentPreview(widget);
}

CUICSewStitchSnapshotPattern::CSegmentPresentationModel::CSegmentPresentationModel(
    CUICSewStitchSnapshotPattern* pattern, int32_t segment)
    : m_segment(segment), m_drawer(new CDrawer(this)), m_pattern(pattern)
{
    TCSI_ASSERT(pattern != nullptr);
    // This reference is given back in the destructor; the two have to stay paired.
    m_drawer->addRef();
}

CUICSewStitchSnapshotPattern::CSegmentPresentationModel::~CSegmentPresentationModel()
{
    m_drawer->release();
}

// Fits one repetition of the whole pattern into the widget and then has the pattern draw it with
// this segment picked out. Since the extent is that of the pattern and not of the segment,
// previews of equal size share one scale.
void CUICSewStitchSnapshotPattern::CSegmentPresentationModel::drawSegmentPreview(PegThing* widget)
{
    const uint16_t s = widget->getStyle();
    if (s & SSF_HIDDEN)
        return;
    CTransformation t;
    int32_t minX = 0, maxX = 0, minY = 0, maxY = 0;
    // The reference balance flag must be the one drawSegment reads from the style, or the fitted
    // box would belong to other points than those drawn.
    m_pattern->getExtent(minX, maxX, minY, maxY, (s & SSF_REFERENCE_BALANCE) != 0, true);
    // A penetration square reaches 3 pixels from its centre, so with stitch points the inset grows
    // to 3 and a square on the border of the extent still fits.
    const int inset = (s & SSF_STITCH_POINTS) ? 3 : 2;
    const PegRect& r = widget->mReal;
    t.fit(minX, minY, maxX, maxY, r.left + inset, r.top + inset, r.right - inset, r.bottom - inset,
          true);
    m_pattern->drawSegment(m_segment, t, widget);
}

// ---- the pattern

CUICSewStitchSnapshotPattern::CUICSewStitchSnapshotPattern(IOwner* owner,
                                                           const MSBI::CSewPatternStitchesPtr& data)
    : m_owner(owner)
{
    TCSI_ASSERT(owner != nullptr);
    // The reference list is still empty here, so this first update also stores the segments it
    // brings as the reference.
    update(data);
}

CUICSewStitchSnapshotPattern::~CUICSewStitchSnapshotPattern() = default;

// Patterns of these types get no stitch lines in drawContent. A clickable widget can show their
// icon instead, and type 44 can get a broken line between its two ends.
bool CUICSewStitchSnapshotPattern::isFunctionPattern(int32_t type)
{
    return type == 31 || type == 32 || type == 35 || type == 44;
}

// Merges the data into the pattern: index, repetitions, type and the sideway flag are taken over,
// while segments are replaced or added one by one. Segments the data does not mention stay as they
// are, which is what lets a delta carry only the changed ones.
void CUICSewStitchSnapshotPattern::update(const MSBI::CSewPatternStitchesPtr& data)
{
    TCSI_ASSERT(!data.isNull());
    m_patternIndex = static_cast<uint16_t>(data->getPatternIndex());
    m_repetitionCount = static_cast<uint16_t>(data->getRepeatCount());
    m_hasSidewayMotion = false;
    PARI::CParameterPtr sideways;
    data->getParameters().getParameter(sideways, PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION);
    // The parameter may be absent from the data, so hasValue is asked before anything is read
    // through the pointer.
    if (PARI::CParameter::hasValue(sideways, PARI::TEMP, true))
    {
        const PARI::CVariant* value = sideways->getValue(PARI::TEMP, true);
        if (UICI::ParamRules::isNumeric(value) && value->getBool())
        {
            // Must come after the repetition count was read above: with sideway motion the stored
            // count is 1 whatever the data says.
            m_hasSidewayMotion = true;
            m_repetitionCount = 1;
            m_mayRotate = false;
        }
    }
    m_patternType = data->getPatternType();

    MSBI::CSewPatternStitches::CSegmentIterator it;
    data->getFirstSegment(it);
    MSBI::CSewSegmentStitchesPtr segment;
    while (data->getNextSegment(it, segment))
    {
        // Both sides are cut to 16 bits before they are compared, so -1 and 65535 would name the
        // same segment.
        const auto index = static_cast<uint16_t>(segment->getSegmentIndex());
        auto same = std::find_if(m_segments.begin(), m_segments.end(), [&](const auto& s) {
            return static_cast<uint16_t>(s->getSegmentIndex()) == index;
        });
        // Replacing in place keeps the segment's position; a new index goes to the end. The order
        // matters, because buildPoints walks the list as it stands and numbers the points by list
        // position, which drawCurrentStitch then compares with the published segment index.
        if (same != m_segments.end())
            *same = segment;
        else
            m_segments.push_back(segment);
    }
    // Only an empty reference is filled, so later updates change the stitches but not what they
    // are compared with. If the data had no segments, the next update tries again.
    if (m_referenceSegments.empty())
        keepReferenceSegments(true);
    changed();
}

// With copy the present segments become the reference; without it the reference is left empty.
// Then buildPoints falls back to the present stitches, and the next update stores a new reference.
void CUICSewStitchSnapshotPattern::keepReferenceSegments(bool copy)
{
    m_referenceSegments.clear();
    // Copies the list entries. A later update puts another segment into the slot of m_segments,
    // and the entry here goes on holding the earlier one.
    if (copy)
        m_referenceSegments = m_segments;
}

void CUICSewStitchSnapshotPattern::setShowPenetrationPoints(bool show)
{
    if (show == m_showPenetrationPoints)
        return;
    m_showPenetrationPoints = show;
    changed();
}

// Zero-based: a segment sewn 4 times gives 3, one with a repeat count of 0 gives -1, and an
// unknown index gives 0.
int32_t CUICSewStitchSnapshotPattern::getLastRepetition(int32_t segmentIndex) const
{
    for (const auto& segment : m_segments)
        if (segment->getSegmentIndex() == segmentIndex)
            return segment->getRepeatCount() - 1;
    return 0;
}

void CUICSewStitchSnapshotPattern::getPoints(bool referenceBalance, bool single,
                                             std::vector<CStitchPoint>& out)
{
    buildPoints(referenceBalance ? 1 : 0, single, m_originX, m_originY, out);
}

// Adds up the stitch deltas from (x0, y0) into absolute points. Mode 0 takes the present stitches;
// mode 1 takes them with the balance of the reference segments, and becomes mode 0 when there are
// none. With single, the pattern is walked once instead of once per repetition.
void CUICSewStitchSnapshotPattern::buildPoints(int mode, bool single, int32_t x0, int32_t y0,
                                               std::vector<CStitchPoint>& out)
{
    out.clear();
    out.reserve(300);
    const int32_t reps = single ? 1 : getRepetitionCount();
    if (mode == 1 && m_referenceSegments.empty())
        mode = 0;
    int32_t x = x0, y = y0;
    // The start point is entered as a jump of segment 0, repetition 0. The list is therefore never
    // empty, which getExtent relies on, and the drawing loops skip the point.
    out.push_back({0, 0, true, x, y});
    int32_t n = 0;
    for (int32_t k = 0; k < reps; ++k)
    {
        if (mode == 0)
        {
            for (const auto& segment : m_segments)
            {
                for (int32_t r = 0; r < segment->getRepeatCount(); ++r)
                {
                    MSBI::CSewSegmentStitches::CSewStitchIterator it;
                    segment->getFirstStitch(it);
                    bool first = true;
                    while (const auto* s = segment->getNextStitch(it))
                    {
                        x += s->getFirstDelta();
                        y += s->getSecondDelta();
                        // A move counts as a jump except as the first stitch of a segment pass,
                        // which is entered as an ordinary stitch point.
                        out.push_back({n, r, s->isMove() && !first, x, y});
                        first = false;
                    }
                }
                // The number runs on over the pattern's repetitions: 3 segments walked twice give
                // 0 to 5, so the published segments 0 to 2 match the first walk only.
                ++n;
            }
            continue;
        }
        // Segments are paired by list position, and those beyond the shorter list are left out.
        // The same holds for the stitches below, where the pass ends as soon as either side runs
        // out.
        const size_t pairs = std::min(m_segments.size(), m_referenceSegments.size());
        for (size_t i = 0; i < pairs; ++i)
        {
            const MSBI::CSewSegmentStitches& a = *m_segments[i];
            const MSBI::CSewSegmentStitches& b = *m_referenceSegments[i];
            for (int32_t r = 0; r < a.getRepeatCount(); ++r)
            {
                MSBI::CSewSegmentStitches::CSewStitchIterator ia, ib;
                a.getFirstStitch(ia);
                b.getFirstStitch(ib);
                bool first = true;
                for (;;)
                {
                    const auto* sa = a.getNextStitch(ia);
                    const auto* sb = b.getNextStitch(ib);
                    if (!sa || !sb)
                        break;
                    // Takes out the balance added since the reference was kept: a delta of 500
                    // with balance 40 now and 10 then gives 500 - (40 - 10) = 470.
                    x += sa->getFirstDelta() - (sa->getXBalance() - sb->getXBalance());
                    // A stitch that does not advance in y stays that way; its y balance is not
                    // applied.
                    if (sa->getSecondDelta() != 0)
                        y += sa->getSecondDelta() - (sa->getYBalance() - sb->getYBalance());
                    out.push_back({n, r, sa->isMove() && !first, x, y});
                    first = false;
                }
            }
            ++n;
        }
    }
}

// The smallest box around all points, including the start point and the jumps. Without any
// stitches it shrinks to the origin.
void CUICSewStitchSnapshotPattern::getExtent(int32_t& minX, int32_t& maxX, int32_t& minY,
                                             int32_t& maxY, bool referenceBalance, bool single)
{
    std::vector<CStitchPoint> points;
    getPoints(referenceBalance, single, points);
    minX = maxX = points.front().x;
    minY = maxY = points.front().y;
    for (const CStitchPoint& p : points)
    {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
}

// Moves (x, y) from the start of the pattern to its end using the segment totals, without walking
// the stitches. A segment total of 1500 sewn 3 times in a pattern repeated twice adds 9000.
void CUICSewStitchSnapshotPattern::addDisplacement(int32_t& x, int32_t& y) const
{
    int64_t dx = 0, dy = 0;
    for (const auto& segment : m_segments)
    {
        int32_t sx = 0, sy = 0;
        segment->getTotalDelta(sx, sy);
        // A negative count adds nothing, just as the loop in buildPoints would make no pass for
        // it.
        const int32_t passes = std::max<int32_t>(segment->getRepeatCount(), 0);
        dx += static_cast<int64_t>(sx) * passes;
        dy += static_cast<int64_t>(sy) * passes;
    }
    x = static_cast<int32_t>(x + dx * getRepetitionCount());
    y = static_cast<int32_t>(y + dy * getRepetitionCount());
}

bool CUICSewStitchSnapshotPattern::isHighlighted()
{
    // Without a current pattern the owner's value is -1, which becomes 65535 here and so matches
    // no ordinary index.
    return static_cast<uint16_t>(UICI::ParamRules::truncate(m_owner->getValue())) == m_patternIndex;
}

// The index of the last segment: a list over the segments shows each of them once, and no cell
// for a segment the pattern does not have (-1 without segments).
float CUICSewStitchSnapshotPattern::getMaximum()
{
    return static_cast<float>(m_segments.size()) - 1.0f;
}

UIF::CUIFPresentationModel* CUICSewStitchSnapshotPattern::getItem(float value)
{
    // Each call makes a new model, and nothing here keeps it. The index is not checked: for a
    // segment the pattern lacks, drawSegment finds no match and draws every line white.
    return new CSegmentPresentationModel(this, UICI::ParamRules::truncate(value));
}

float CUICSewStitchSnapshotPattern::getValue()
{
    return static_cast<float>(m_owner->getSegmentIndex());
}

void CUICSewStitchSnapshotPattern::setValue(float value)
{
    // The controller answers with the published index; the owner reports it.
    static_cast<void>(sendLong(PARI::SEW_ELEMENT_SEGMENT_INDEX, UICI::ParamRules::truncate(value)));
}

CUICSewStitchSnapshotPattern::CPosition CUICSewStitchSnapshotPattern::position()
{
    CPosition at;
    at.current = UICI::ParamRules::truncate(m_owner->getValue());
    at.last = UICI::ParamRules::truncate(m_owner->getMaximum());
    at.action = m_owner->getActionIndex();
    at.segment = m_owner->getSegmentIndex();
    // The published repetition is held to what the segment has: repetition 5 of a segment sewn 3
    // times becomes 2, so the marker can still find a point.
    at.repetition = std::min(m_owner->getSegmentRepetition(), getLastRepetition(at.segment));
    return at;
}

void CUICSewStitchSnapshotPattern::drawPositionBar(PegThing* widget)
{
    const PegRect& r = widget->mReal;
    const int32_t yb = m_owner->isInsertBeforeFirst() ? r.top + 2 : r.bottom - 4;
    // Dashes of 2 pixels, one every 4: for a widget from 0 to 20 they start at 3, 7, 11 and 15.
    for (int32_t x = r.left + 3; x < r.right - 3; x += 4)
        widget->drawLine(x, yb, x + 1, yb, PegColor(kRed, 0, 0), 3);
}

void CUICSewStitchSnapshotPattern::drawCurrentStitch(const std::vector<CStitchPoint>& points,
                                                     const CPosition& at, CTransformation& t,
                                                     PegThing* widget, int frame, int half,
                                                     uint16_t frameColour, uint16_t fillColour,
                                                     int kind, int offset)
{
    // A position on a jump (the controller stands at a pattern's start jump after it loaded the
    // pattern again, say for another foot) marks the stitch the jump leads to: the needle sews
    // there next, and a marker is always drawn.
    int32_t count = 0;
    for (const CStitchPoint& p : points)
    {
        if (p.segment != at.segment || p.repetition != at.repetition)
            continue;
        // The counter comes first in the condition, so jumps are counted too. In segment 0 the
        // start point is number 0, and action 1 therefore means the first stitch after it.
        if (count++ < at.action || p.jump)
            continue;
        int32_t x = p.x, y = p.y;
        t.map(x, y);
        if (inside(widget->mReal, x, y))
            atNeedles(kind, offset, [&](int32_t dx) {
                square(widget, x + dx, y, half, frame, frameColour, fillColour);
            });
        // The walk ends at the first match even if that lies outside the widget, so at most one
        // stitch is marked.
        return;
    }
}

// Draws in layers, later ones covering earlier ones: icon or stitch lines, the broken line of type
// 44, the penetration squares, and last either the position bar or the marker of the current
// stitch.
void CUICSewStitchSnapshotPattern::drawContent(CTransformation& t, PegThing* widget, bool single)
{
    const uint16_t s = widget->getStyle();
    const PegRect& r = widget->mReal;
    const bool referenceBalance = (s & SSF_REFERENCE_BALANCE) != 0;
    const bool edit = (s & SSF_EDIT) != 0;
    const bool multiMove = edit && Published::isTrue(PARI::SEW_MULTI_PATTERN_MOVE);
    const bool function = isFunctionPattern(m_patternType);

    const auto* uifWidget = dynamic_cast<const UIF::CUIFWidget*>(widget);
    const char* styleClass = uifWidget ? uifWidget->getStyleClass() : nullptr;
    // A widget of style class "self" opts out of the icon. One without a style class, or one that
    // is no CUIFWidget, does not.
    const bool showIcon = !referenceBalance && (widget->getSignals() & kClickedSignal) != 0 &&
                          function && (!styleClass || std::strcmp(styleClass, "self") != 0);
    if (showIcon)
    {
        // If no icon is found nothing is drawn in its place, since showIcon stays set and keeps
        // the stitch part below switched off.
        UIF::IUIFBitmapProvider* icon = getPatternTypeIcons().findIcon(m_patternType);
        if (PegBitmap* bitmap = icon ? icon->getBitmap() : nullptr)
            widget->drawBitmap(
                PegPoint{static_cast<int16_t>(r.left + (r.width() - bitmap->width) / 2),
                         static_cast<int16_t>(r.top + (r.height() - bitmap->height) / 2)},
                *bitmap);
    }

    const CPosition at = position();
    bool combination = false;
    const bool combinationPublished =
        Published::getBool(PARI::SEW_MODE_IS_COMBINATION, combination);
    // A published mode that is not a combination turns the highlight off; while nothing is
    // published, the highlight stays allowed.
    const bool highlight = isHighlighted() && (!combinationPublished || combination);
    const bool combinationMode = combinationPublished && combination;
    const bool points = (s & SSF_STITCH_POINTS) != 0;
    const bool current = m_patternIndex == at.current;

    int kind = 0;
    int32_t offset = 0;
    float needle = 0.0f;
    // The comparisons are exact, so only the very float values 1.98f and 3.51f choose kinds 0 and
    // 2; other positive widths give kind 1.
    if (Published::getFloat(PARI::TAV_NEEDLE_WIDTH, needle) && needle > 0.0f && needle != 1.98f)
    {
        kind = needle == 3.51f ? 2 : 1;
        int32_t x0 = 0, y0 = 0;
        // Half the width less 0.2, in micrometres: 2.2 gives 2.0 * 1000 / 2 = 1000.
        int32_t x1 = static_cast<int32_t>((needle - 0.2) * 1000.0 / 2.0), y1 = 0;
        // Mapping both the point and the origin and subtracting cancels the shift of the
        // transformation, leaving only the distance in pixels.
        t.map(x1, y1);
        t.map(x0, y0);
        offset = x1 - x0;
    }

    std::vector<CStitchPoint> pointList;
    getPoints(referenceBalance, single, pointList);

    if (!showIcon)
    {
        // Millimetres to micrometres with 0.5 % tolerance; unpublished, every stitch is outside.
        std::vector<double> borders;
        Published::getDoubles(PARI::TAV_ALLOWED_NEEDLE_BAR_RANGE, borders);
        // An upper border of 4.5 becomes 4522.5, so a stitch at x = 4510 does not yet count as
        // outside it.
        for (double& b : borders)
            b *= 1005.0;
        SWC::CIntervalSet allowed;
        allowed.build(borders);

        const int wide = edit ? 2 : 1;
        bool havePrevious = false;
        int32_t px = 0, py = 0;
        bool previousIn = false;
        for (const CStitchPoint& p : pointList)
        {
            if (p.jump)
                continue;
            int32_t cx = p.x, cy = p.y;
            t.map(cx, cy);
            // Tested with the unmapped x, because the borders are in micrometres and not in
            // pixels.
            const bool currentIn = allowed.contains(p.x);
            // A line needs a previous stitch and at least one end inside the widget. A skipped
            // jump leaves the previous stitch in place, so the next line starts there.
            if (havePrevious && (inside(r, px, py) || inside(r, cx, cy)))
            {
                int width = 1;
                uint16_t colour = kGrey;
                if (highlight || (points && current && p.segment == at.segment))
                    colour = kBlue, width = wide;
                if (multiMove && static_cast<int32_t>(m_patternIndex) > at.current)
                    colour = kBlue, width = wide;
                // Comes last so that red wins over blue. One end outside the allowed range is
                // enough.
                if (!(currentIn && previousIn) && !m_hasSidewayMotion && !combinationMode &&
                    !referenceBalance)
                    colour = kRed, width = 2;
                if (!function)
                    atNeedles(kind, offset, [&](int32_t dx) {
                        widget->drawLine(px + dx, py, cx + dx, cy, PegColor(colour, 0, 0), width);
                    });
            }
            havePrevious = true;
            px = cx, py = cy;
            previousIn = currentIn;
        }
    }

    if (m_patternType == 44 && edit &&
        (m_patternIndex == at.current - 1 || m_patternIndex == at.last) && pointList.size() > 1)
    {
        // The line joins the start point with the last point, hence the test for more than one
        // entry. In the pattern 0x11111111 one bit in four is set.
        int32_t x0 = pointList.front().x, y0 = pointList.front().y;
        int32_t x1 = pointList.back().x, y1 = pointList.back().y;
        t.map(x0, y0);
        t.map(x1, y1);
        if (PegScreen* screen = UIF::getScreen())
            screen->patternLine(widget, x0, y0, x1, y1, PegColor(kBlue, 0, 0), 1, 0x11111111u);
    }

    if (!showIcon && m_showPenetrationPoints && points)
        for (const CStitchPoint& p : pointList)
        {
            if (p.jump)
                continue;
            int32_t x = p.x, y = p.y;
            t.map(x, y);
            if (inside(r, x, y))
                atNeedles(kind, offset,
                          [&](int32_t dx) { square(widget, x + dx, y, 3, 1, kGrey, kWhite); });
        }

    // The bar takes the place of the stitch marker, so the drawing ends here even when this
    // pattern is not the current one.
    if (s & SSF_POSITION_BAR)
    {
        if (current)
            drawPositionBar(widget);
        return;
    }
    if (showIcon || !current || !points)
        return;
    // The first stitch of the pattern gets a larger marker: 11 pixels wide, or 13 on a large
    // screen, against 9 elsewhere.
    if (at.action == 1 && at.segment == 0)
        drawCurrentStitch(pointList, at, t, widget, UIF::isLargeScreen() ? 3 : 2,
                          UIF::isLargeScreen() ? 6 : 5, kBlue, kGreen, kind, offset);
    else
        drawCurrentStitch(pointList, at, t, widget, 1, 4, kBlue, kGreen, kind, offset);
    if (m_hasSidewayMotion)
        for (const CStitchPoint& p : pointList)
        {
            if (p.jump)
                continue;
            int32_t x = p.x, y = p.y;
            t.map(x, y);
            if (inside(r, x, y))
            {
                widget->drawLine(x - 10, y, x + 10, y, PegColor(kRed, 0, 0), 2);
                widget->drawLine(x, y - 10, x, y + 10, PegColor(kRed, 0, 0), 2);
            }
            // Only the first real stitch can get the cross; if it lies outside the widget, none is
            // drawn.
            break;
        }
}

// Draws one repetition with a single segment in dark blue and the rest in white. Needle offsets
// and the allowed range play no part here.
void CUICSewStitchSnapshotPattern::drawSegment(int32_t segment, CTransformation& t,
                                               PegThing* widget)
{
    const uint16_t s = widget->getStyle();
    const PegRect& r = widget->mReal;
    const CPosition at = position();
    const bool points = (s & SSF_STITCH_POINTS) != 0;
    std::vector<CStitchPoint> pointList;
    getPoints((s & SSF_REFERENCE_BALANCE) != 0, true, pointList);

    bool havePrevious = false;
    int32_t px = 0, py = 0;
    for (const CStitchPoint& p : pointList)
    {
        if (p.jump)
            continue;
        int32_t cx = p.x, cy = p.y;
        t.map(cx, cy);
        // The colour goes by the line's end point, so the line leading into the segment belongs to
        // it and the one leading out does not.
        if (havePrevious && (inside(r, px, py) || inside(r, cx, cy)))
            widget->drawLine(px, py, cx, cy,
                             PegColor(p.segment == segment ? kDarkBlue : kWhite, 0, 0), 1);
        havePrevious = true;
        px = cx, py = cy;
    }

    if (m_showPenetrationPoints && points)
        for (const CStitchPoint& p : pointList)
        {
            if (p.jump)
                continue;
            int32_t x = p.x, y = p.y;
            t.map(x, y);
            if (inside(r, x, y))
                square(widget, x, y, 3, 1, kBlack, kWhite);
        }

    if (s & SSF_POSITION_BAR)
    {
        if (m_patternIndex == at.current)
            drawPositionBar(widget);
        return;
    }
    // Among the previews of a pattern, only that of the current segment carries the marker.
    if (m_patternIndex == at.current && points && segment == at.segment)
        drawCurrentStitch(pointList, at, t, widget, at.action == 1 && at.segment == 0 ? 2 : 1, 4,
                          kDarkBlue, UIF::makeRgb565(0, 255, 0), 0, 0);
}

} // namespace UICSew
