// The pattern's geometry: its measures built from those of its segments, the extreme action
// coordinates, ascender and descender of a letter, its design range, and the two mirrors that
// act across its segments. The vertical mirror hands each segment the first stitch of the
// segment that follows it in the current order, in working tables sized to the pattern, so a
// pattern of any number of segments mirrors by the same rule. Used like the whole tree, by one
// thread at a time.
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/CAction.h"
#include "pattern_model/USP/CPattern.h"
#include "pattern_model/USP/USPParameterValues.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>
#include <vector>

namespace USP
{

namespace
{

// The effective value (TEMP with inheritance) of an element's own property, as a number.
bool ownNumber(AElement& element, int id, double& value)
{
    PARI::CParameterHandle property;
    element.getOwnProperty(property, id);
    return values::effectiveNumber(property, value);
}

} // namespace

bool CPattern::calculateExtents()
{
    m_boundingRect = CFloatRect();
    m_minX = m_extentX = m_maxX = 0.0F;
    m_minFfx = m_extentFfx = m_maxFfx = 0.0F;
    m_minY = m_maxStepY = m_maxY = 0.0F;
    m_skipActions = false;
    m_startPoint = CFloatPoint();
    CFloatPoint running;
    bool first = true;
    for (AElement* segment : m_children)
    {
        if (segment == nullptr || !segment->calculateExtents())
        {
            return false;
        }
        if (first)
        {
            segment->getStartPoint(m_startPoint);
            m_maxX = segment->getMaxX();
            m_maxFfx = segment->getMaxFfx();
            m_maxY = segment->getMaxY();
            m_minX = segment->getMinX();
            m_minFfx = segment->getMinFfx();
            m_minY = segment->getMinY();
            first = false;
        }
        m_boundingRect.extend(segment->getChangeSet().translated(running));
        m_extentX = std::max(m_extentX, segment->getExtentX());
        m_extentFfx = std::max(m_extentFfx, segment->getExtentFfx());
        m_maxStepY = std::max(m_maxStepY, segment->getMaxStepY());
        m_maxX = std::max(m_maxX, segment->getMaxX());
        m_maxFfx = std::max(m_maxFfx, segment->getMaxFfx());
        m_maxY = std::max(m_maxY, segment->getMaxY());
        m_minX = std::min(m_minX, segment->getMinX());
        m_minFfx = std::min(m_minFfx, segment->getMinFfx());
        m_minY = std::min(m_minY, segment->getMinY());
        m_skipActions = m_skipActions || segment->hasSkipActions();
        CFloatPoint end;
        segment->getEndPoint(end);
        running += end;
    }
    m_endPoint = running;
    return true;
}

void CPattern::findCoordinateExtremaX(double& negativeMax, double& positiveMin, double& negativeMin,
                                      double& positiveMax, int a, int segmentIndex)
{
    double local[4] = {-100.0, 100.0, 0.0, 0.0};
    for (AElement* segment : m_children)
    {
        TCSI_ASSERT(segment != nullptr);
        segment->findCoordinateExtremaX(local[0], local[1], local[2], local[3], a, segmentIndex);
        negativeMax = std::max(negativeMax, local[0]);
        positiveMin = std::min(positiveMin, local[1]);
        negativeMin = std::min(negativeMin, local[2]);
        positiveMax = std::max(positiveMax, local[3]);
    }
}

void CPattern::findCoordinateExtremaY(double& negativeMax, double& positiveMin, double& negativeMin,
                                      double& positiveMax, int a, int segmentIndex)
{
    double local[4] = {-100.0, 100.0, 0.0, 0.0};
    for (AElement* segment : m_children)
    {
        TCSI_ASSERT(segment != nullptr);
        segment->findCoordinateExtremaY(local[0], local[1], local[2], local[3], a, segmentIndex);
        negativeMax = std::max(negativeMax, local[0]);
        positiveMin = std::min(positiveMin, local[1]);
        negativeMin = std::min(negativeMin, local[2]);
        positiveMax = std::max(positiveMax, local[3]);
    }
}

double CPattern::getAscender()
{
    if (getOwnFlag(PARI::SEW_PATTERN_ALPHABET_WITH_SHIFTED_BASELINE))
    {
        return static_cast<double>(m_boundingRect.right) - m_startPoint.x;
    }
    return m_boundingRect.getWidth();
}

double CPattern::getDescender()
{
    double baseline = 0.0;
    if (ownNumber(*this, PARI::SEW_BASELINE_POSITION, baseline))
    {
        return baseline;
    }
    if (getOwnFlag(PARI::SEW_PATTERN_ALPHABET_WITH_SHIFTED_BASELINE))
    {
        return static_cast<double>(m_startPoint.x) - m_boundingRect.left;
    }
    return 0.0;
}

void CPattern::getDesignRange(double& from, double& to)
{
    from = m_boundingRect.left;
    to = m_boundingRect.right;
}

void CPattern::invertSegmentOffsetX()
{
    for (const AElementPtr& segment :
         std::vector<AElementPtr>(m_children.begin(), m_children.end()))
    {
        TCSI_ASSERT(!segment.isNull());
        segment->invertSegmentOffsetX();
    }
    double offset = 0.0;
    if (!ownNumber(*this, PARI::SEW_PATTERN_OFFSET_X, offset))
    {
        return;
    }
    const float inverted = static_cast<float>(-offset);
    PARI::CParameterHandle property;
    getOwnProperty(property, PARI::SEW_PATTERN_OFFSET_X);
    property->setTempFloat(inverted);
    IOperandPtr link;
    getControlInputOperand(link, PARI::SEW_OFFSET_X);
    if (!link.isNull() && !link->getParameter().isNull())
    {
        link->getParameter()->setTempFloat(inverted);
    }
}

void CPattern::mirrorVertical(float, float)
{
    const std::size_t count = m_children.size();
    std::vector<AElementPtr> order(m_children.begin(), m_children.end());
    if (m_storedVerticalMirror)
    {
        std::reverse(order.begin(), order.end());
    }
    // X, Y and FFX of each segment's first action, and the first segment's again at the end.
    std::vector<float> x(count + 1, 0.0F), y(count + 1, 0.0F), ffx(count + 1, 0.0F);
    for (std::size_t i = 0; i < count; ++i)
    {
        TCSI_ASSERT(!order[i].isNull());
        if (auto* first = dynamic_cast<CAction*>(order[i]->getChild(0)))
        {
            x[i] = first->getX();
            y[i] = first->getY();
            ffx[i] = first->getFfx();
        }
    }
    if (count > 0)
    {
        x[count] = x[0];
        y[count] = y[0];
        ffx[count] = ffx[0];
    }
    for (std::size_t i = 0; i < count; ++i)
    {
        order[i]->mirrorVertical(x[i + 1] + ffx[i + 1], y[i + 1]);
    }
    m_storedVerticalMirror = !m_storedVerticalMirror;
}

} // namespace USP
