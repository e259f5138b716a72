#include "sewing_production/SWC/CSwcAxisNeedlePositionX.h"

#include "actuators/NPXI/CMsgNPXStateChanged.h"

namespace SWC
{

void CSwcAxisNeedlePositionX::getCurrentPosition(float& out)
{
    if (!isAvailable())
    {
        out = 0.0F;
        return;
    }
    out = m_lastTarget;
    const auto last = lastReport<NPXI::CMsgNPXStateChanged>();
    if (last.isNull() || last->getPositionSteps().isNull())
        return;
    const PARI::CNullableValue<float> mm =
        NPXI::CMsgNPXStateChanged::convertStepsToMm(last->getPositionSteps().getValue());
    if (!mm.isNull())
        out = mm.getValue();
}

void CSwcAxisNeedlePositionX::getTargetValue(float& out)
{
    out = isAvailable() ? m_lastTarget : 0.0F;
}

void CSwcAxisNeedlePositionX::getMaxNegativeValue(int32_t& out)
{
    if (!isAvailable())
        out = -25;
    else if (const auto last = lastReport<NPXI::CMsgNPXStateChanged>(); !last.isNull())
        out = -last->getMinSteps();
}

void CSwcAxisNeedlePositionX::getMaxNegativeValue(float& out)
{
    if (!isAvailable())
        out = -4.5F;
    else if (const auto last = lastReport<NPXI::CMsgNPXStateChanged>(); !last.isNull())
        out = negativeEnd(last->getMinMm());
}

void CSwcAxisNeedlePositionX::getMaxValue(int32_t& out)
{
    if (!isAvailable())
        out = 25;
    else if (const auto last = lastReport<NPXI::CMsgNPXStateChanged>(); !last.isNull())
        out = -last->getMaxSteps();
}

void CSwcAxisNeedlePositionX::getMaxValue(float& out)
{
    if (!isAvailable())
        out = 4.5F;
    else if (const auto last = lastReport<NPXI::CMsgNPXStateChanged>(); !last.isNull())
        out = last->getMaxMm();
}

// The smallest step is 0 whenever the axis knows its range.
void CSwcAxisNeedlePositionX::getMinNegativeValue(int32_t& out)
{
    if (!isAvailable() || !lastReport<NPXI::CMsgNPXStateChanged>().isNull())
        out = 0;
}

void CSwcAxisNeedlePositionX::getMinNegativeValue(float& out)
{
    if (!isAvailable() || !lastReport<NPXI::CMsgNPXStateChanged>().isNull())
        out = 0.0F;
}

void CSwcAxisNeedlePositionX::getMinValue(int32_t& out)
{
    if (!isAvailable() || !lastReport<NPXI::CMsgNPXStateChanged>().isNull())
        out = 0;
}

void CSwcAxisNeedlePositionX::getMinValue(float& out)
{
    if (!isAvailable() || !lastReport<NPXI::CMsgNPXStateChanged>().isNull())
        out = 0.0F;
}

} // namespace SWC
