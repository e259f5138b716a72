/*
 * Supplies the behaviour of the default axis and the range handling that derived axes inherit.
 * Since the base queries leave their output untouched, a caller has to put a start value in first.
 * A new traversing range is centred, compared with the stored one, clamped, stored and then
 * announced through notifyMaxTraversingRange. The clamping reads its limits through the virtual
 * getMaxNegativeValue and getMaxValue, so overriding those two also changes what the base accepts.
 */
#include "sewing_production/SWC/CSwcLogicalAxis.h"

#include "serialisation/TCSI/assertionFailed.h"
#include "sewing_production/SWC/CSwcAxisPresserFootPressure.h"

#include <cmath>

namespace SWC
{

namespace
{

// The slack of every range comparison, in millimetres.
constexpr float kRangeTolerance = 0.01F;

// The distributor and the tension strategies call these only on the axis that keeps them.
[[noreturn]] void notImplemented()
{
    TCSI_FAIL("operation called on an axis that does not implement it");
}

} // namespace

bool CSwcLogicalAxis::s_movesEnabled = true;
bool CSwcLogicalAxis::s_sendingSuppressed = false;

CSwcLogicalAxis::CSwcLogicalAxis(const char* label) : m_label(label) {}

void CSwcLogicalAxis::resetClassWideState()
{
    s_movesEnabled = true;
    s_sendingSuppressed = false;
    // The last sent pressure is kept by the presser-foot class, so it has to be reset there.
    // Ranges stored in single axes are not touched.
    CSwcAxisPresserFootPressure::resetLastSentPressure();
}

bool CSwcLogicalAxis::disableDeclutch()
{
    return false;
}

bool CSwcLogicalAxis::enableDeclutch()
{
    return false;
}

void CSwcLogicalAxis::doMove(bool) {}

void CSwcLogicalAxis::doMove(float) {}

void CSwcLogicalAxis::doMove() {}

void CSwcLogicalAxis::notifyMaxTraversingRange() {}

void CSwcLogicalAxis::getCurrentPosition(float&) {}

void CSwcLogicalAxis::getNeedleBarDeclutched(bool&) {}

void CSwcLogicalAxis::getTargetValue(float&) {}

void CSwcLogicalAxis::getMaxNegativeValue(int32_t&) {}

void CSwcLogicalAxis::getMaxNegativeValue(float&) {}

void CSwcLogicalAxis::getMaxValue(int32_t&) {}

void CSwcLogicalAxis::getMaxValue(float&) {}

void CSwcLogicalAxis::getMinNegativeValue(int32_t&) {}

void CSwcLogicalAxis::getMinNegativeValue(float&) {}

void CSwcLogicalAxis::getMinValue(int32_t&) {}

void CSwcLogicalAxis::getMinValue(float&) {}

bool CSwcLogicalAxis::getMyIsNeedleBarClutchInvolved()
{
    notImplemented();
}

bool CSwcLogicalAxis::getMyNeedleBarClutchHasToBeEnabled()
{
    notImplemented();
}

bool CSwcLogicalAxis::getMyNeedleBarClutchHasToBeEngaged()
{
    notImplemented();
}

bool CSwcLogicalAxis::isAvailable()
{
    return false;
}

void CSwcLogicalAxis::reset() {}

void CSwcLogicalAxis::setEmphasis(float)
{
    notImplemented();
}

void CSwcLogicalAxis::setMaxTraversingRange(float lower, float upper, float maxStroke, bool force)
{
    // Only the width of the request counts: 1 to 5 becomes -2 to 2. A zero or negative width is
    // not centred and goes on as given.
    const float width = upper - lower;
    if (width > 0.0F)
    {
        lower = -width / 2.0F;
        upper = width / 2.0F;
    }
    if (m_notifyDifferentMaxTraversingRangeOnly && !force && maxStroke == m_maxStroke &&
        lower == m_lowerBound && upper == m_upperBound)
    {
        return;
    }
    float low = 0.0F;
    float high = 0.0F;
    getClampLimits(low, high);
    // With limits -4.5 and 4.5 a request of -5 to 5 is cut to -4.51 to 4.51. A stroke of 12 is
    // first cut to 9.02 here and then to 9 by setMyMaxStroke.
    low -= kRangeTolerance;
    high += kRangeTolerance;
    if (lower < low)
        lower = low;
    if (upper > high)
        upper = high;
    if (maxStroke > high - low)
        maxStroke = high - low;
    setMyMaxStroke(maxStroke);
    setMyMaxTraversingRangeMmLowerBound(lower);
    setMyMaxTraversingRangeMmUpperBound(upper);
    // Set before the notification, so that an override can read the flag and clear it once the
    // range is sent.
    m_maxTraversingRangeChanged = true;
    notifyMaxTraversingRange();
}

void CSwcLogicalAxis::setMyIsNeedleBarClutchInvolved(bool)
{
    notImplemented();
}

void CSwcLogicalAxis::setNeedleBarClutchInvolvedAlways(bool) {}

void CSwcLogicalAxis::setMyNeedleBarClutchHasToBeEnabled(bool)
{
    notImplemented();
}

void CSwcLogicalAxis::setMyNeedleBarClutchHasToBeEngaged(bool)
{
    notImplemented();
}

void CSwcLogicalAxis::setMyThreadTensionValue(float)
{
    notImplemented();
}

void CSwcLogicalAxis::setOffset(float)
{
    notImplemented();
}

void CSwcLogicalAxis::setMyMaxStroke(float maxStroke)
{
    float low = 0.0F;
    float high = 0.0F;
    getClampLimits(low, high);
    // With limits -4.5 and 4.5 the range is 9: a stroke of 9.005 is kept, while 12 and -12 both
    // become 9.
    const float range = high - low;
    // A negative stroke within the bound is kept as given.
    if (std::fabs(maxStroke) > range + kRangeTolerance)
        maxStroke = range;
    m_maxStroke = maxStroke;
}

void CSwcLogicalAxis::setMyMaxTraversingRangeMmLowerBound(float lower)
{
    float low = 0.0F;
    getMaxNegativeValue(low);
    // A value beyond the limit by no more than the tolerance is stored unchanged. The other end of
    // the range is not checked here.
    if (lower < low - kRangeTolerance)
        lower = low;
    m_lowerBound = lower;
}

void CSwcLogicalAxis::setMyMaxTraversingRangeMmUpperBound(float upper)
{
    float high = 0.0F;
    getMaxValue(high);
    if (upper > high + kRangeTolerance)
        upper = high;
    m_upperBound = upper;
}

void CSwcLogicalAxis::getClampLimits(float& low, float& high)
{
    // An axis with nothing to report leaves its output alone, so without these zeros the callers
    // would clamp against whatever they passed in.
    low = 0.0F;
    high = 0.0F;
    getMaxNegativeValue(low);
    getMaxValue(high);
}

} // namespace SWC
