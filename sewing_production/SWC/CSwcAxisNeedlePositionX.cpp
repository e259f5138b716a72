/*
 * Supplies the sideways needle axis with its default range, its reading of the handler's reported
 * range, and its current position.
 */
#include "sewing_production/SWC/CSwcAxisNeedlePositionX.h"

namespace SWC
{

CSwcAxisNeedlePositionX::CSwcAxisNeedlePositionX()
    : TSwcReportingAxis("CSwcAxisNeedlePositionX", {-25, -4.5F, 25, 4.5F})
{
}

void CSwcAxisNeedlePositionX::getCurrentPosition(float& out)
{
    if (!isAvailable())
    {
        out = 0.0F;
        return;
    }
    // Set first, so that a missing report, a report without steps or a failed conversion still
    // leaves the last target as the answer.
    out = m_lastTarget;
    const auto last = lastReport<NPXI::CMsgNPXStateChanged>();
    if (last.isNull() || last->getPositionSteps().isNull())
        return;
    const PARI::CNullableValue<float> mm =
        NPXI::CMsgNPXStateChanged::convertStepsToMm(last->getPositionSteps().getValue());
    if (!mm.isNull())
        out = mm.getValue();
}

SSwcRangeEnds CSwcAxisNeedlePositionX::reportedEnds(const NPXI::CMsgNPXStateChanged& report) const
{
    return {-report.getMinSteps(), negativeEnd(report.getMinMm()), -report.getMaxSteps(),
            report.getMaxMm()};
}

} // namespace SWC
