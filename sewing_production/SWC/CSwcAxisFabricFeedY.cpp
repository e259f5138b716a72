#include "sewing_production/SWC/CSwcAxisFabricFeedY.h"

#include "actuators/FFYI/CMsgFFYWorkFeedStateChanged.h"

namespace SWC
{

void CSwcAxisFabricFeedY::getTargetValue(float& out)
{
    out = isAvailable() ? m_lastTarget : 0.0F;
}

// The step limits are symmetric: both come from the largest step count.
void CSwcAxisFabricFeedY::getMaxNegativeValue(int32_t& out)
{
    if (!isAvailable())
        out = -100;
    else if (const auto last = lastReport<FFYI::CMsgFFYWorkFeedStateChanged>(); !last.isNull())
        out = negativeEnd(last->getWorkFeedMaxSteps());
}

void CSwcAxisFabricFeedY::getMaxNegativeValue(float& out)
{
    if (!isAvailable())
        out = -5.0F;
    else if (const auto last = lastReport<FFYI::CMsgFFYWorkFeedStateChanged>(); !last.isNull())
        out = negativeEnd(last->getWorkFeedMinMm());
}

void CSwcAxisFabricFeedY::getMaxValue(int32_t& out)
{
    if (!isAvailable())
        out = 100;
    else if (const auto last = lastReport<FFYI::CMsgFFYWorkFeedStateChanged>(); !last.isNull())
        out = last->getWorkFeedMaxSteps();
}

void CSwcAxisFabricFeedY::getMaxValue(float& out)
{
    if (!isAvailable())
        out = 5.0F;
    else if (const auto last = lastReport<FFYI::CMsgFFYWorkFeedStateChanged>(); !last.isNull())
        out = last->getWorkFeedMaxMm();
}

void CSwcAxisFabricFeedY::getMinNegativeValue(int32_t& out)
{
    if (!isAvailable() || !lastReport<FFYI::CMsgFFYWorkFeedStateChanged>().isNull())
        out = 0;
}

void CSwcAxisFabricFeedY::getMinNegativeValue(float& out)
{
    if (!isAvailable())
        out = -5.0F;
    else if (!lastReport<FFYI::CMsgFFYWorkFeedStateChanged>().isNull())
        out = 0.0F;
}

void CSwcAxisFabricFeedY::getMinValue(int32_t& out)
{
    if (!isAvailable() || !lastReport<FFYI::CMsgFFYWorkFeedStateChanged>().isNull())
        out = 0;
}

void CSwcAxisFabricFeedY::getMinValue(float& out)
{
    if (!isAvailable() || !lastReport<FFYI::CMsgFFYWorkFeedStateChanged>().isNull())
        out = 0.0F;
}

} // namespace SWC
