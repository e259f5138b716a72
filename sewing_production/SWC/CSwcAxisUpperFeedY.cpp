/*
 * Answers both float limits from the last work feed report, with ±5.0 mm as fallback; the lower
 * end passes through negativeEnd, the upper is returned as reported.
 */
#include "sewing_production/SWC/CSwcAxisUpperFeedY.h"

#include "actuators/UFYI/CMsgUFYWorkFeedStateChanged.h"

namespace SWC
{

void CSwcAxisUpperFeedY::getMaxNegativeValue(float& out)
{
    answerFromReport<UFYI::CMsgUFYWorkFeedStateChanged>(
        out, -5.0F, [](const auto& report) { return negativeEnd(report.getWorkFeedMinMm()); });
}

void CSwcAxisUpperFeedY::getMaxValue(float& out)
{
    answerFromReport<UFYI::CMsgUFYWorkFeedStateChanged>(
        out, 5.0F, [](const auto& report) { return report.getWorkFeedMaxMm(); });
}

} // namespace SWC
