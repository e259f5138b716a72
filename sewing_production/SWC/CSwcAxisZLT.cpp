/*
 * Sends stitch lengths to the foot in micrometres and answers range queries from its latest range
 * report, fetched anew for every query. The float queries convert that report to millimetres or
 * give a fixed default. The whole-number queries run the matching float query through inResolution
 * and divide by the foot's resolution.
 */
#include "sewing_production/SWC/CSwcAxisZLT.h"

#include "sewing_control/SWC/CSWCHelper.h"
#include "stitch_regulator/ASLI/CMsgASLRange.h"

#include <cmath>
#include <cstdint>

namespace SWC
{

namespace
{

MSGI::CMsgPtr<ASLI::CMsgASLRange> lastRange()
{
    MSGI::CMsgPtr<ASLI::CMsgASLRange> last;
    ASLI::CMsgASLRange::getLastMessage(last);
    return last;
}

// Micrometres of the report as millimetres, the lower end made negative.
float fromMicrometres(uint32_t micrometres, bool negative)
{
    // 2500 gives 2.5, or -2.5 with negative set; zero is left alone so that it never becomes minus
    // zero.
    const float mm = static_cast<float>(micrometres) / 1000.0F;
    return negative && mm > 0.0F ? -mm : mm;
}

} // namespace

void CSwcAxisZLT::doMove(float target)
{
    // The foot takes only finite lengths.
    if (isSendingSuppressed() || !std::isfinite(target))
        return;
    m_sender.send(ASLI::CMsgASLSetStitchLength::toMicrometres(target));
}

int32_t CSwcAxisZLT::inResolution(void (CSwcAxisZLT::*query)(float&))
{
    // Tested before the query runs, because without a report the float query would still answer
    // its default.
    const auto last = lastRange();
    if (last.isNull())
        return 0;
    float value = 0.0F;
    (this->*query)(value);
    // A resolution that is zero, negative or NaN would spoil the division, so 0.1 replaces it:
    // -4.0 mm then counts as -40.
    float resolution = last->getStitchLengthResolution();
    if (!(resolution > 0.0F))
        resolution = 0.1F;
    // A report with a minute resolution must not overflow the count.
    const double count = static_cast<double>(value) / resolution;
    if (!(std::fabs(count) < 2147483647.0))
        return count < 0.0 ? INT32_MIN : INT32_MAX;
    return CSWCHelper::roundToInt(count);
}

void CSwcAxisZLT::getMaxNegativeValue(int32_t& out)
{
    // The parameter type of inResolution selects the float overload, so this does not call itself.
    out = inResolution(&CSwcAxisZLT::getMaxNegativeValue);
}

void CSwcAxisZLT::getMaxNegativeValue(float& out)
{
    const auto last = lastRange();
    out = last.isNull() ? -4.0F : fromMicrometres(last->getStitchLengthMax(), true);
}

void CSwcAxisZLT::getMaxValue(int32_t& out)
{
    out = inResolution(&CSwcAxisZLT::getMaxValue);
}

void CSwcAxisZLT::getMaxValue(float& out)
{
    const auto last = lastRange();
    out = last.isNull() ? 4.0F : fromMicrometres(last->getStitchLengthMax(), false);
}

void CSwcAxisZLT::getMinNegativeValue(int32_t& out)
{
    out = inResolution(&CSwcAxisZLT::getMinNegativeValue);
}

void CSwcAxisZLT::getMinNegativeValue(float& out)
{
    const auto last = lastRange();
    out = last.isNull() ? -0.4F : fromMicrometres(last->getStitchLengthMin(), true);
}

void CSwcAxisZLT::getMinValue(int32_t& out)
{
    out = inResolution(&CSwcAxisZLT::getMinValue);
}

void CSwcAxisZLT::getMinValue(float& out)
{
    const auto last = lastRange();
    out = last.isNull() ? 0.4F : fromMicrometres(last->getStitchLengthMin(), false);
}

} // namespace SWC
