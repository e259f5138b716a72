#include "sewing_production/SWC/CSwcAxisFabricFeedX.h"

#include "actuators/FFXI/CMsgFFXWorkFeedStateChanged.h"

namespace SWC
{

void CSwcAxisFabricFeedX::getTargetValue(float& out)
{
    out = isAvailable() ? m_lastTarget : 0.0F;
}

// The feed moves as far backwards as forwards: both ends come from the largest feed.
void CSwcAxisFabricFeedX::getMaxNegativeValue(int32_t& out)
{
    if (!isAvailable())
        out = -48;
    else if (const auto last = lastReport<FFXI::CMsgFFXWorkFeedStateChanged>(); !last.isNull())
        out = negativeEnd(last->getWorkFeedMaxSteps());
}

void CSwcAxisFabricFeedX::getMaxNegativeValue(float& out)
{
    if (!isAvailable())
        out = -1.08F;
    else if (const auto last = lastReport<FFXI::CMsgFFXWorkFeedStateChanged>(); !last.isNull())
        out = negativeEnd(last->getWorkFeedMaxMm());
}

void CSwcAxisFabricFeedX::getMaxValue(int32_t& out)
{
    if (!isAvailable())
        out = 48;
    else if (const auto last = lastReport<FFXI::CMsgFFXWorkFeedStateChanged>(); !last.isNull())
        out = last->getWorkFeedMaxSteps();
}

void CSwcAxisFabricFeedX::getMaxValue(float& out)
{
    if (!isAvailable())
        out = 1.08F;
    else if (const auto last = lastReport<FFXI::CMsgFFXWorkFeedStateChanged>(); !last.isNull())
        out = last->getWorkFeedMaxMm();
}

void CSwcAxisFabricFeedX::getMinNegativeValue(int32_t& out)
{
    if (!isAvailable() || !lastReport<FFXI::CMsgFFXWorkFeedStateChanged>().isNull())
        out = 0;
}

void CSwcAxisFabricFeedX::getMinNegativeValue(float& out)
{
    if (!isAvailable() || !lastReport<FFXI::CMsgFFXWorkFeedStateChanged>().isNull())
        out = 0.0F;
}

void CSwcAxisFabricFeedX::getMinValue(int32_t& out)
{
    if (!isAvailable() || !lastReport<FFXI::CMsgFFXWorkFeedStateChanged>().isNull())
        out = 0;
}

void CSwcAxisFabricFeedX::getMinValue(float& out)
{
    if (!isAvailable() || !lastReport<FFXI::CMsgFFXWorkFeedStateChanged>().isNull())
        out = 0.0F;
}

} // namespace SWC
