// The segment's geometry: the measures it derives from its action steps, the extreme action
// coordinates over the segments that scale with it, its width, height and design range, the
// vertical mirror that runs its path backwards, the test whether a gap in Y must be filled
// before it ends, and the transfer between its own scale and offset properties and the scale
// and offset control inputs. Actions store steps: X and Y are relative to the stitch before.
// Used like the whole tree, by one thread at a time.
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CRwParamSet.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/CAction.h"
#include "pattern_model/USP/CElementPointer.h"
#include "pattern_model/USP/COperandMap.h"
#include "pattern_model/USP/CSegment.h"
#include "pattern_model/USP/IParameterNotifier.h"
#include "pattern_model/USP/USPParameterValues.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace USP
{

namespace
{

bool evaluated(const IOperandPtr& operand, double& value)
{
    return !operand.isNull() && operand->evaluate(&value);
}

// Writes value (a real) into one layer of a parameter.
void setLayer(PARI::CParameter& parameter, int layer, double value)
{
    auto* variant = new PARI::CVariant(static_cast<float>(value));
    switch (layer)
    {
    case PARI::DEFAULT:
        parameter.setDefaultValue(variant);
        break;
    case PARI::USER:
        parameter.setUserValue(variant);
        break;
    default:
        parameter.setTempValue(variant);
        break;
    }
}

// Each layer the source holds itself, divided by factor, into the same layer of the target.
void transferLayers(const PARI::CParameterHandle& source, const PARI::CParameterHandle& target,
                    double factor, std::initializer_list<int> layers)
{
    for (int layer : layers)
    {
        // A layer that the source does not hold is left as it is in the target; it is not cleared
        // there.
        if (source->isLayerSet(layer))
        {
            const PARI::CVariant* value = values::heldValue(source, layer, false);
            if (value != nullptr)
            {
                setLayer(*target, layer, value->getDouble() / factor);
            }
        }
    }
}

// Bundles what differs between the axes, so that one search can serve both X and Y.
struct SCoordinate
{
    int scaleKey;
    int extremaKey;
    // Selects getX() or getY() as the measured step; when false, it also turns on the test for
    // segments that suppress the local Y scale.
    bool x;
};

} // namespace

// Walks the actions once and sums their relative steps into absolute positions, from which the
// bounding rectangle, end point and X extents follow. The width, height and gap methods below read
// these members, so they reflect the steps as they were at the last run. A null child ends the
// walk with false, leaving the measures half built and m_endPoint at its former value.
bool CSegment::calculateExtents()
{
    m_boundingRect = CFloatRect();
    // Because these start at zero, the X and Ffx ranges take in zero even if the path stays on one
    // side of it: running positions 2, 3 and 5 give a minimum of 0, a maximum of 5 and an extent
    // of 5.
    m_minX = m_extentX = m_maxX = 0.0F;
    m_minFfx = m_extentFfx = m_maxFfx = 0.0F;
    m_minY = m_maxStepY = m_maxY = 0.0F;
    m_skipActions = false;
    CFloatPoint position;
    float runningX = 0.0F;
    float previousY = 0.0F;
    for (std::size_t i = 0; i < m_children.size(); ++i)
    {
        AElement* action = m_children.at(i);
        if (action == nullptr)
        {
            return false;
        }
        const float x = action->getX();
        const float y = action->getY();
        const auto* stitch = dynamic_cast<const CAction*>(action);
        // A child that is not a CAction counts with an Ffx of 0.
        const float ffx = stitch != nullptr ? stitch->getFfx() : 0.0F;
        if (i == 0)
        {
            runningX = x;
            // With no children this is not reached, so m_startPoint keeps its former value, while
            // m_endPoint is still set after the loop.
            m_startPoint = CFloatPoint(x, y);
        }
        else
        {
            runningX += x;
        }
        position += CFloatPoint(x, y);
        m_boundingRect.extend(position);
        m_maxX = std::max(m_maxX, runningX);
        m_minX = std::min(m_minX, runningX);
        m_extentX = std::max(m_extentX, m_maxX - m_minX);
        // Y is measured on the steps themselves, not on positions. The second action overwrites
        // what the first one set, so the first step drops out as soon as there is a second. Steps
        // 0, 2, 2, 5 give a minimum of 2, a maximum of 5 and a largest change between neighbours
        // of 3.
        if (i <= 1)
        {
            m_maxY = y;
            m_minY = y;
        }
        else
        {
            m_maxY = std::max(m_maxY, y);
            m_minY = std::min(m_minY, y);
            m_maxStepY = std::max(m_maxStepY, std::fabs(y - previousY));
        }
        previousY = y;
        m_maxFfx = std::max(m_maxFfx, ffx);
        m_minFfx = std::min(m_minFfx, ffx);
        m_extentFfx = std::max(m_extentFfx, m_maxFfx - m_minFfx);
        PARI::CParameterHandle skip;
        action->getOwnProperty(skip, PARI::SEW_ACTION_SKIP);
        // The mere presence of the skip property on one action sets the flag for the whole
        // segment; its value is not read.
        m_skipActions = m_skipActions || !skip.isNull();
    }
    m_endPoint = position;
    return true;
}

namespace
{

// The extrema search of one coordinate over the segments of the segment's pattern.
void findExtrema(CSegment& self, const SCoordinate& coordinate, double& negativeMax,
                 double& positiveMin, double& negativeMin, double& positiveMax, int segmentIndex)
{
    auto* pattern = dynamic_cast<AAdvancedElement*>(self.getParent());
    TCSI_ASSERT(pattern != nullptr);
    PARI::CParameterHandle extrema;
    pattern->getOwnProperty(extrema, coordinate.extremaKey);
    double fixedValue = 0.0;
    // A non-zero extrema property on the pattern switches the segment filter off, so the steps of
    // all its segments count, whatever segmentIndex says.
    const bool fixed = values::effectiveNumber(extrema, fixedValue) && fixedValue != 0.0;
    for (int index = 0; index < pattern->getChildCount(); ++index)
    {
        AElement* segment = pattern->getChild(index);
        TCSI_ASSERT(segment != nullptr);
        // A negative segmentIndex also means no filter. Otherwise the search keeps the segments
        // that scale together with the given one.
        if (segmentIndex >= 0 && !fixed)
        {
            PARI::CParameterHandle suppress;
            if (!coordinate.x)
            {
                segment->getOwnProperty(suppress, PARI::SEW_SEGMENT_SUPPRESS_LOCAL_SCALE_Y);
            }
            // This test comes before the index is looked at, so a segment that suppresses its
            // local Y scale is left out even if it is the one asked for.
            if (!suppress.isNull())
            {
                continue;
            }
            const IOperandPtr referenced = segment->getRefProperty(coordinate.scaleKey);
            if (!referenced.isNull())
            {
                // A segment whose scale refers to another counts with the segment it refers to,
                // not under its own index. If segment 2 refers to segment 0, it is included for
                // index 0 and skipped for index 2.
                if (referenced->getElementPointer().getSegmentIndex() != segmentIndex)
                {
                    continue;
                }
            }
            else
            {
                PARI::CParameterHandle ownScale;
                segment->getOwnProperty(ownScale, coordinate.scaleKey);
                // A segment with its own scale counts just for itself, while one with neither a
                // reference nor an own scale is included for any index.
                if (!ownScale.isNull() && index != segmentIndex)
                {
                    continue;
                }
            }
        }
        for (int a = 0; a < segment->getChildCount(); ++a)
        {
            AElement* action = segment->getChild(a);
            TCSI_ASSERT(action != nullptr);
            const double value = coordinate.x ? action->getX() : action->getY();
            // Steps this close to zero have no usable sign and would pull negativeMax or
            // positiveMin to nearly zero, so they are ignored.
            if (std::fabs(value) < 0.001)
            {
                continue;
            }
            if (value < 0.0)
            {
                negativeMax = std::max(negativeMax, value);
                negativeMin = std::min(negativeMin, value);
            }
            else
            {
                positiveMin = std::min(positiveMin, value);
                positiveMax = std::max(positiveMax, value);
            }
        }
    }
}

} // namespace

void CSegment::findCoordinateExtremaX(double& negativeMax, double& positiveMin, double& negativeMin,
                                      double& positiveMax, int, int segmentIndex)
{
    findExtrema(*this, {PARI::SEW_SEGMENT_SCALE_X, PARI::SEW_PATTERN_EXTREMA_X, true}, negativeMax,
                positiveMin, negativeMin, positiveMax, segmentIndex);
}

void CSegment::findCoordinateExtremaY(double& negativeMax, double& positiveMin, double& negativeMin,
                                      double& positiveMax, int, int segmentIndex)
{
    findExtrema(*this, {PARI::SEW_SEGMENT_SCALE_Y, PARI::SEW_PATTERN_EXTREMA_Y, false}, negativeMax,
                positiveMin, negativeMin, positiveMax, segmentIndex);
}

// Asks the operands this segment refers to, both the three reference members and the entries of
// the property map, whether they lead to target. The segment's own position is passed along under
// the root of target.
bool CSegment::findElementPointer(const CElementPointer& target, int)
{
    CElementPointer self(target.getRoot(), false);
    int pattern = -1, segment = -1, action = -1;
    getIndices(pattern, segment, action);
    self.setIndices(pattern, segment, action);
    std::vector<IOperandPtr> operands;
    for (const IOperandPtr& reference : {m_refOffX, m_refExtX, m_refExtY})
    {
        if (!reference.isNull())
        {
            operands.push_back(reference);
        }
    }
    if (m_refPropertyMap != nullptr)
    {
        for (const auto& [id, operand] : m_refPropertyMap->getEntries())
        {
            operands.emplace_back(operand);
        }
    }
    bool found = false;
    for (const IOperandPtr& operand : operands)
    {
        CElementPointer result;
        // The call stands before the "|| found", so the remaining operands are still asked after a
        // hit. Swapping the two would let short-circuiting skip them.
        found = operand->findElementPointer(target, self, result) || found;
    }
    return found;
}

// Without an X scaler it returns false and leaves width alone. Otherwise the unscaled rectangle
// from calculateExtents() is multiplied by the scale: 4 wide at a scale of 1.5 gives 6.
bool CSegment::getCurrentWidth(double& width)
{
    if (m_scalerX.isNull())
    {
        return false;
    }
    double scale = 0.0;
    (void)m_scalerX->evaluate(&scale);
    width = m_boundingRect.getWidth() * scale;
    return true;
}

void CSegment::getDesignRange(double& min, double& max)
{
    // A segment with an X reference, or one without a parent, is measured by its own rectangle;
    // otherwise the range spans the whole pattern.
    if (hasReferenceX() || getParent() == nullptr)
    {
        min = m_boundingRect.left;
        max = m_boundingRect.right;
        return;
    }
    const CFloatRect pattern = getParent()->getChangeSet();
    min = pattern.left;
    max = pattern.right;
}

// Tries its sources in a fixed order: the Y extent reference, the temporary layer of a length
// operand, the scaled sum of the action steps, and last m_heightOperand. The first source that
// exists decides. A reference that fails to evaluate therefore makes the method return false
// instead of falling through to the next source.
bool CSegment::getHeight(double& height)
{
    if (!m_refExtY.isNull())
    {
        return m_refExtY->evaluate(&height);
    }
    IOperandPtr length;
    // A segment with the change property takes its length from the state output, others from the
    // control input.
    if (hasProperty(PARI::SEW_SEGMENT_CHANGE))
    {
        getStateOutputOperand(length, PARI::SEW_LMS_LENGTH_TEMP);
    }
    else
    {
        getControlInputOperand(length, PARI::SEW_LMS_CURRENT_LENGTH);
    }
    if (!length.isNull())
    {
        const PARI::CParameterHandle parameter = length->getParameter();
        if (!parameter.isNull() && parameter->isLayerSet(PARI::TEMP))
        {
            double value = 0.0;
            if (values::effectiveNumber(parameter, value))
            {
                height = value;
            }
            return true;
        }
        // The length operand exists but has no temporary value, so the height is computed from the
        // stitches: steps 0, 2, 2 and 3 sum to 7, and a Y scale of 2 makes 14. If the scaler is
        // null or fails, the plain sum is used.
        double sum = 0.0;
        sumActionStepsY(sum);
        double scale = 1.0;
        if (evaluated(m_scalerY, scale))
        {
            sum *= scale;
        }
        height = sum;
        return true;
    }
    return evaluated(m_heightOperand, height);
}

// The extent is written in either case; the return value tells whether it was scaled. With a start
// Y of 1 and an end Y of 7, a scale of 0.5 gives 3 and true, while no usable scaler gives 6 and
// false.
bool CSegment::getScaledExtendY(double& extent)
{
    extent = static_cast<double>(m_endPoint.y) - m_startPoint.y;
    double scale = 1.0;
    if (evaluated(m_scalerY, scale))
    {
        extent *= scale;
        return true;
    }
    return false;
}

// Evaluates into a local first, so width keeps the caller's value on failure.
bool CSegment::getWidth(double& width)
{
    double value = 0.0;
    if (!evaluated(m_widthOperand, value))
    {
        return false;
    }
    width = value;
    return true;
}

// Negates the effective offset and writes it to the temporary layer of both the own property and
// the linked control input, so that the two stay equal: 1.5 becomes -1.5 in each. The user and
// default layers are not written.
void CSegment::invertSegmentOffsetX()
{
    PARI::CParameterHandle offset;
    getOwnProperty(offset, PARI::SEW_SEGMENT_OFFSET_X);
    double value = 0.0;
    if (!values::effectiveNumber(offset, value))
    {
        return;
    }
    const float inverted = static_cast<float>(-value);
    offset->setTempFloat(inverted);
    IOperandPtr link;
    getControlInputOperand(link, PARI::SEW_OFFSET_X);
    const PARI::CParameterHandle linked = values::linkParameter(link);
    if (!linked.isNull())
    {
        linked->setTempFloat(inverted);
    }
}

// Keeps the first action in front, reverses the others and recomputes their X steps so that the
// path runs back and ends at X 0. Steps 1, 2, 3, 4 (positions 1, 3, 6, 10) with startX 5 become 5,
// 1, -3, -3 (positions 5, 6, 3, 0). Y steps move along with their actions, except the first, which
// is set to 0. Fewer than two actions, or no parent, leaves the segment unchanged.
void CSegment::mirrorVertical(float startX, float)
{
    const std::size_t n = m_children.size();
    if (n < 2 || getParent() == nullptr)
    {
        return;
    }
    // These handles keep the actions at hand while the child list is emptied and refilled further
    // down.
    std::vector<AElementPtr> old(m_children.begin(), m_children.end());
    std::vector<CAction*> a;
    float sum = 0.0F;
    for (const AElementPtr& element : old)
    {
        auto* action = dynamic_cast<CAction*>(element.get());
        TCSI_ASSERT(action != nullptr);
        a.push_back(action);
        sum += action->getX();
    }
    // The formulas below need the original steps, so they are saved before the first setX().
    std::vector<float> x;
    for (CAction* action : a)
    {
        x.push_back(action->getX());
    }
    std::vector<AElementPtr> order;
    order.push_back(old[0]);
    if (n == 2)
    {
        a[1]->setX(-startX);
        a[1]->setFfx(-a[1]->getFfx());
        order.push_back(old[1]);
    }
    else
    {
        // The former last action now follows the start and must lead from startX to the former
        // last position but one: in the example -(4 + 5 - 10) = 1, from 5 to 6.
        a[n - 1]->setX(-(x[n - 1] + startX - sum));
        a[n - 1]->setFfx(-a[n - 1]->getFfx());
        order.push_back(old[n - 1]);
        // Runs down to index 2, as action 1 needs its own formula. With three actions the body is
        // not entered.
        for (std::size_t i = n - 2; i >= 2; --i)
        {
            a[i]->setX(-x[i]);
            a[i]->setFfx(-a[i]->getFfx());
            order.push_back(old[i]);
        }
        // The former first step is folded in here, since action 0 now carries startX; this is what
        // brings the path to X 0.
        a[1]->setX(-(x[1] + x[0]));
        a[1]->setFfx(-a[1]->getFfx());
        order.push_back(old[1]);
    }
    a[0]->setX(startX);
    a[0]->setY(0.0F);
    a[0]->setFfx(0.0F);
    TCSI_ASSERT(order.size() == n);
    // The inner actions take the property set of the action after them in the new order.
    for (std::size_t j = 1; j + 1 < n; ++j)
    {
        // Going forwards, each set is read before it is replaced itself. The old set is deleted
        // first, so an action whose successor has none ends up with none. The last action keeps
        // its own set, and with two actions nothing is copied.
        AElement* next = order[j + 1].get();
        order[j]->deletePropertySet();
        if (next->getPropertySet() != nullptr)
        {
            order[j]->copyPropertiesFrom(*next->getPropertySet());
        }
    }
    clearChildren();
    for (const AElementPtr& action : order)
    {
        addChild(action.get());
    }
}

// Returns true if the gap must be filled, with gap and step adjusted to what is left. An active
// millimetre counter is handled first and alone decides the result; skip and the length
// measurement matter only without it.
bool CSegment::needsFillGapY(double& gap, double& step, bool skip)
{
    if (hasMmCounterIsActive())
    {
        IOperandPtr active;
        if (getParent() != nullptr)
        {
            getParent()->getControlInputOperand(active, PARI::SEW_MM_COUNTER_IS_ACTIVE);
        }
        const PARI::CVariant* flag =
            values::heldValue(values::linkParameter(active), PARI::TEMP, true);
        // A flag that is missing counts the same as one that is set: nothing to fill.
        if (flag == nullptr || flag->getBool())
        {
            return false;
        }
        IOperandPtr amount, accumulated;
        getControlInputOperand(amount, PARI::SEW_MM_COUNTER_AMOUNT);
        getControlInputOperand(accumulated, PARI::SEW_SEGMENT_ACCUMULATED_LENGTH);
        const PARI::CVariant* a =
            values::heldValue(values::linkParameter(amount), PARI::TEMP, false);
        const PARI::CVariant* b =
            values::heldValue(values::linkParameter(accumulated), PARI::TEMP, false);
        const double d =
            (a != nullptr ? a->getDouble() : 0.0) - (b != nullptr ? b->getDouble() : 0.0);
        // The amount still to sew is less than the gap, so the gap shrinks to that rest plus a
        // small margin. An amount of 20 with 18.5 accumulated leaves 1.5; a gap of 2 becomes 1.51,
        // and step stays as it was.
        if (d < gap)
        {
            gap = d + 0.01;
            return true;
        }
        return false;
    }
    if (skip)
    {
        return true;
    }
    const bool positive = gap >= 0.0;
    double measured = 0.0;
    if (!m_lmsCurrentLengthOperand.isNull() && !m_lmsCurrentLengthOperand->evaluate(&measured))
    {
        return false;
    }
    PARI::CParameterHandle current;
    AElement::getOwnProperty(current, PARI::SEW_LMS_CURRENT_LENGTH);
    // Filling applies only while the measured length is still near zero, at most 0.1.
    if (current.isNull() || !hasLmsIsActive() || measured > 0.1)
    {
        return false;
    }
    double c = 0.0;
    values::effectiveNumber(current, c);
    double r = 0.0;
    // The length to reach comes from the Y extent reference or, without one, from the recorded
    // state output. The second way also demands a length operand that measures exactly 0.
    if (!m_refExtY.isNull())
    {
        if (!m_refExtY->evaluate(&r))
        {
            return false;
        }
    }
    else
    {
        IOperandPtr recorded;
        getStateOutputOperand(recorded, PARI::SEW_LMS_LENGTH_TEMP);
        if (m_lmsCurrentLengthOperand.isNull() || measured != 0.0 ||
            !values::effectiveNumber(values::linkParameter(recorded), r))
        {
            return false;
        }
    }
    double scale = 0.0;
    if (!m_scalerY.isNull())
    {
        (void)m_scalerY->evaluate(&scale);
    }
    const double h = m_endPoint.y * scale;
    // The margin follows the sewing direction. Without a Y scaler the scale stays 0, so h is 0 and
    // the margin is positive.
    const double k = h < 0.0 ? -0.2 : 0.2;
    IOperandPtr correctionLink;
    getControlInputOperand(correctionLink, PARI::SEW_LMS_CORRECTION);
    double correction = 0.0;
    (void)evaluated(correctionLink, correction);
    // What is left is the target minus the current length minus the correction: 10 - 8.5 - 0.25 =
    // 1.25. A missing correction counts as 0.
    const double d = r - c - correction;
    // The rest points against the sewing direction, so the target has already been passed and
    // nothing remains to be added.
    if ((h > 0.0 && d < 0.0) || (h < 0.0 && d > 0.0))
    {
        gap = 0.0;
        step = 0.0;
        return true;
    }
    // The rest is at least as large as the gap in the direction of the end point, so there is
    // nothing to fill yet.
    if ((m_endPoint.y >= 0.0F && d >= gap) || (m_endPoint.y < 0.0F && d <= gap))
    {
        return false;
    }
    // Smallest feed worth making: 0.5, unless the dynamic feed range supplies its own minimum. It
    // takes the sign of the rest below.
    double range = 0.5;
    PARI::CParameterHandle dynamic;
    AElement::getOwnProperty(dynamic, PARI::SEW_DYNAMIC_FEED_RANGE);
    if (!dynamic.isNull() && dynamic->getMin() != nullptr)
    {
        range = dynamic->getMin()->getDouble();
    }
    range = d >= 0.0 ? range : -range;
    if ((d >= 0.0) != positive)
    {
        return false;
    }
    // The incoming gap is already smaller than the minimum feed, so it is kept and just step is
    // cleared.
    if (std::fabs(range) > std::fabs(gap))
    {
        step = 0.0;
        return true;
    }
    // With a minimum of 0.5 and a gap of 3, a rest of 1.25 gives gap 1.45 and step 0.2. A rest of
    // 0.1 gives 0.3, which is below the minimum, so gap is raised to 0.5 and step becomes 0.
    gap = d + k;
    if (std::fabs(range) > std::fabs(gap))
    {
        gap = range;
        step = 0.0;
    }
    else
    {
        step = k;
    }
    return true;
}

// Adds to sum without resetting it, so the caller has to start it at 0. The steps are unscaled and
// include that of the first action.
void CSegment::sumActionStepsY(double& sum)
{
    TCSI_ASSERT(getParent() == nullptr || dynamic_cast<AAdvancedElement*>(getParent()) != nullptr);
    for (AElement* action : m_children)
    {
        TCSI_ASSERT(action != nullptr);
        sum += action->getY();
    }
}

// Copies the segment's own scale and offset, layer by layer, into the linked control inputs.
// Scales are divided by the segment's ratio, since the input holds the value before that ratio: an
// own scale of 3 with ratio 1.5 gives an input of 2. Referenced values are left out, and in
// combination mode nothing is transferred.
void CSegment::transferScaleAndOffsetForward()
{
    if (isCombinationMode())
    {
        return;
    }
    PARI::CParameterHandle own;
    IOperandPtr link;
    if (!hasReferenceX())
    {
        getControlInputOperand(link, PARI::SEW_SCALE_X);
        AElement::getOwnProperty(own, PARI::SEW_SEGMENT_SCALE_X);
        if (!values::linkParameter(link).isNull() && !own.isNull() && m_scaleRatioX != 0.0)
        {
            transferLayers(own, values::linkParameter(link), m_scaleRatioX,
                           {PARI::TEMP, PARI::USER, PARI::DEFAULT});
        }
    }
    // With a dynamic feed range the Y scale is not passed on; onScaleYChanged() makes the same
    // exception.
    if (!hasProperty(PARI::SEW_DYNAMIC_FEED_RANGE) &&
        getRefProperty(PARI::SEW_SEGMENT_SCALE_Y).isNull())
    {
        getControlInputOperand(link, PARI::SEW_SCALE_Y);
        AElement::getOwnProperty(own, PARI::SEW_SEGMENT_SCALE_Y);
        if (!values::linkParameter(link).isNull() && !own.isNull() && m_scaleRatioY != 0.0)
        {
            transferLayers(own, values::linkParameter(link), m_scaleRatioY,
                           {PARI::DEFAULT, PARI::USER, PARI::TEMP});
        }
    }
    if (!hasReferenceX())
    {
        getControlInputOperand(link, PARI::SEW_OFFSET_X);
        AElement::getOwnProperty(own, PARI::SEW_SEGMENT_OFFSET_X);
        TCSI_ASSERT(!own.isNull() && !values::linkParameter(link).isNull());
        // Offsets have no ratio, hence the factor 1.0.
        transferLayers(own, values::linkParameter(link), 1.0,
                       {PARI::TEMP, PARI::USER, PARI::DEFAULT});
    }
}

// Also writes into the control inputs, but takes the scales from the state outputs and sets just
// the temporary layer, from one effective value instead of separate layers. The offset still comes
// from the own property.
void CSegment::transferScaleAndOffsetBackward()
{
    const bool combination = isCombinationMode();
    if (!combination && getRefProperty(PARI::SEW_SEGMENT_SCALE_Y).isNull())
    {
        IOperandPtr output, input;
        double value = 0.0;
        getStateOutputOperand(output, PARI::SEW_SEGMENT_SCALE_Y);
        getControlInputOperand(input, PARI::SEW_SCALE_Y);
        if (values::effectiveNumber(values::linkParameter(output), value) &&
            !values::linkParameter(input).isNull() && m_scaleRatioY != 0.0)
        {
            values::linkParameter(input)->setTempFloat(static_cast<float>(value / m_scaleRatioY));
        }
        // Nested in the Y branch, so a segment whose Y scale is a reference does not get its X
        // scale transferred here either.
        if (!hasReferenceX())
        {
            getStateOutputOperand(output, PARI::SEW_SEGMENT_SCALE_X);
            getControlInputOperand(input, PARI::SEW_SCALE_X);
            if (values::effectiveNumber(values::linkParameter(output), value) &&
                !values::linkParameter(input).isNull() && m_scaleRatioX != 0.0)
            {
                values::linkParameter(input)->setTempFloat(
                    static_cast<float>(value / m_scaleRatioX));
            }
        }
    }
    if (!combination && !hasReferenceX())
    {
        PARI::CParameterHandle own;
        AElement::getOwnProperty(own, PARI::SEW_SEGMENT_OFFSET_X);
        IOperandPtr input;
        getControlInputOperand(input, PARI::SEW_OFFSET_X);
        double value = 0.0;
        if (values::effectiveNumber(own, value) && !values::linkParameter(input).isNull())
        {
            values::linkParameter(input)->setTempFloat(static_cast<float>(value));
        }
    }
}

// The opposite direction of the offset transfers above: the control input's effective value goes
// into the temporary layer of the own property.
void CSegment::onOffsetXChanged()
{
    IOperandPtr input;
    getControlInputOperand(input, PARI::SEW_OFFSET_X);
    PARI::CParameterHandle own;
    AElement::getOwnProperty(own, PARI::SEW_SEGMENT_OFFSET_X);
    double value = 0.0;
    if (values::effectiveNumber(values::linkParameter(input), value) && !own.isNull())
    {
        own->setTempFloat(static_cast<float>(value));
    }
}

// Multiplies the input by the ratio, undoing the division of the transfers: 2 with ratio 1.5 gives
// 3. The result is published as a state output and then stored in the scale property. Without a
// linked output or a numeric input, neither happens.
void CSegment::onScaleXChanged()
{
    IOperandPtr output, input;
    getStateOutputOperand(output, PARI::SEW_SEGMENT_SCALE_X);
    getControlInputOperand(input, PARI::SEW_SCALE_X);
    double value = 0.0;
    if (values::linkParameter(output).isNull() ||
        !values::effectiveNumber(values::linkParameter(input), value))
    {
        return;
    }
    const float scaled = static_cast<float>(value * m_scaleRatioX);
    // The new value is set on a clone, so the linked output parameter is not changed here
    // directly; the owner receives the clone and handles the change.
    PARI::CParameterHandle published(PARI::CParameter::clone(values::linkParameter(output).get()));
    published->setTempFloat(scaled);
    if (m_owner != nullptr)
    {
        m_owner->changeStateOutputValue(PARI::CParameterPtr(published.get()), true, false, -1, -1,
                                        -1);
    }
    const IOperandPtr referenced = getRefProperty(PARI::SEW_SEGMENT_SCALE_X);
    PARI::CParameterHandle target;
    // With a reference, the scale is written to the referenced parameter instead of an own one, so
    // it changes at the place the segment refers to.
    if (!referenced.isNull())
    {
        target = referenced->getParameter();
    }
    else
    {
        AElement::getOwnProperty(target, PARI::SEW_SEGMENT_SCALE_X);
    }
    if (!target.isNull())
    {
        target->setTempFloat(scaled);
    }
}

// Unlike the X version, this only publishes the scaled value through the owner; the segment's own
// or referenced Y scale property is not written.
void CSegment::onScaleYChanged()
{
    if (hasProperty(PARI::SEW_DYNAMIC_FEED_RANGE))
    {
        return;
    }
    IOperandPtr output, input;
    getStateOutputOperand(output, PARI::SEW_SEGMENT_SCALE_Y);
    getControlInputOperand(input, PARI::SEW_SCALE_Y);
    double value = 0.0;
    if (values::linkParameter(output).isNull() ||
        !values::effectiveNumber(values::linkParameter(input), value))
    {
        return;
    }
    PARI::CParameterHandle published(PARI::CParameter::clone(values::linkParameter(output).get()));
    published->setTempFloat(static_cast<float>(value * m_scaleRatioY));
    if (m_owner != nullptr)
    {
        m_owner->changeStateOutputValue(PARI::CParameterPtr(published.get()), true, false, -1, -1,
                                        -1);
    }
}

} // namespace USP
