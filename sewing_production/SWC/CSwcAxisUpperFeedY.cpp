#include "sewing_production/SWC/CSwcAxisUpperFeedY.h"

#include "actuators/UFYI/CMsgUFYWorkFeedStateChanged.h"

namespace SWC
{

void CSwcAxisUpperFeedY::getMaxNegativeValue(float& out)
{
    if (!isAvailable())
        out = -5.0F;
    else if (const auto last = lastReport<UFYI::CMsgUFYWorkFeedStateChanged>(); !last.isNull())
        out = negativeEnd(last->getWorkFeedMinMm());
}

void CSwcAxisUpperFeedY::getMaxValue(float& out)
{
    if (!isAvailable())
        out = 5.0F;
    else if (const auto last = lastReport<UFYI::CMsgUFYWorkFeedStateChanged>(); !last.isNull())
        out = last->getWorkFeedMaxMm();
}

} // namespace SWC
