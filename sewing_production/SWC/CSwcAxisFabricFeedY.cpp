#include "sewing_production/SWC/CSwcAxisFabricFeedY.h"

namespace SWC
{

CSwcAxisFabricFeedY::CSwcAxisFabricFeedY()
    : TSwcReportingAxis("CSwcAxisFabricFeedY", {-100, -5.0F, 100, 5.0F}, -5.0F)
{
}

SSwcRangeEnds
CSwcAxisFabricFeedY::reportedEnds(const FFYI::CMsgFFYWorkFeedStateChanged& report) const
{
    // The step limits are symmetric: both come from the largest step count.
    return {negativeEnd(report.getWorkFeedMaxSteps()), negativeEnd(report.getWorkFeedMinMm()),
            report.getWorkFeedMaxSteps(), report.getWorkFeedMaxMm()};
}

} // namespace SWC
