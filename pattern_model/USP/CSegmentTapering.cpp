// The tapering length of a segment: intro and finish of a tapered pattern narrow along a slope
// of the tapering angle towards the centre line, so the length the slope needs is the
// segment's width over the tangent of the angle, halved when the centre line is in the middle
// and taken whole when it lies on an edge. The angle and centre line come from the segment's
// own links, else from its pattern's. Used like the whole tree, by one thread at a time.
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/CSegment.h"
#include "pattern_model/USP/USPParameterValues.h"

#include <cmath>
#include <numbers>

namespace USP
{

namespace tapering
{

// The parameter of the segment's control input of the id, else of its parent's control input
// of the pattern-level id.
PARI::CParameterHandle ownOrPatternInput(AElement& segment, int id, int patternId)
{
    IOperandPtr link;
    segment.getControlInputOperand(link, id);
    if (link.isNull() && segment.getParent() != nullptr)
    {
        segment.getParent()->getControlInputOperand(link, patternId);
    }
    return values::linkParameter(link);
}

} // namespace tapering

void CSegment::updateTaperingAngle(double angle)
{
    const IOperandPtr link = controlInput(PARI::SEW_SEGMENT_TAPERING_ANGLE);
    const PARI::CParameterHandle parameter = values::linkParameter(link);
    double value = 0.0;
    if (!values::effectiveNumber(parameter, value))
    {
        return;
    }
    parameter->setTempFloat(static_cast<float>(angle));
    updateTaperingLength();
}

void CSegment::updateTaperingCenterLine(double position)
{
    const IOperandPtr link = controlInput(PARI::SEW_SEGMENT_TAPERING_CENTER_LINE_POSITION);
    const PARI::CParameterHandle parameter = values::linkParameter(link);
    double value = 0.0;
    if (!values::effectiveNumber(parameter, value))
    {
        return;
    }
    parameter->setTempFloat(static_cast<float>(position));
    updateTaperingLength();
}

void CSegment::updateTaperingLength()
{
    double angle = 0.0;
    if (!values::effectiveNumber(tapering::ownOrPatternInput(*this,
                                                             PARI::SEW_SEGMENT_TAPERING_ANGLE,
                                                             PARI::SEW_PATTERN_TAPERING_ANGLE),
                                 angle))
    {
        return;
    }
    angle = std::fabs(angle);
    double width = 0.0;
    // Before the segment is processed it has no width to taper.
    if (angle < 0.001 || !getCurrentWidth(width))
    {
        return;
    }
    double length = width / std::tan(angle * std::numbers::pi / 180.0);
    double centre = 0.0;
    if (values::effectiveNumber(
            tapering::ownOrPatternInput(*this, PARI::SEW_SEGMENT_TAPERING_CENTER_LINE_POSITION,
                                        PARI::SEW_PATTERN_TAPERING_CENTER_LINE_POSITION),
            centre))
    {
        centre = std::fabs(centre);
    }
    length = length * 1.0 / (2.0 - centre);
    PARI::CParameterHandle own;
    getOwnProperty(own, PARI::SEW_SEGMENT_LENGTH);
    if (own.isNull())
    {
        return;
    }
    own->setTempFloat(static_cast<float>(length));
    own->setDefaultValue(new PARI::CVariant(static_cast<float>(length)));
}

void CSegment::updateSiblingTaperingLengths()
{
    AElement* parent = getParent();
    if (parent == nullptr)
    {
        return;
    }
    for (int i = 0; i < parent->getChildCount(); ++i)
    {
        if (AElement* sibling = parent->getChild(i); sibling != nullptr)
        {
            sibling->updateTaperingLength();
        }
    }
    parent->updateTaperingLength();
}

} // namespace USP
