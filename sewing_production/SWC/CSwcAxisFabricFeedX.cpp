#include "sewing_production/SWC/CSwcAxisFabricFeedX.h"

namespace SWC
{

CSwcAxisFabricFeedX::CSwcAxisFabricFeedX()
    : TSwcReportingAxis("CSwcAxisFabricFeedX", {-48, -1.08F, 48, 1.08F})
{
}

SSwcRangeEnds
CSwcAxisFabricFeedX::reportedEnds(const FFXI::CMsgFFXWorkFeedStateChanged& report) const
{
    // The feed moves as far backwards as forwards: both ends come from the largest feed.
    return {negativeEnd(report.getWorkFeedMaxSteps()), negativeEnd(report.getWorkFeedMaxMm()),
            report.getWorkFeedMaxSteps(), report.getWorkFeedMaxMm()};
}

} // namespace SWC
