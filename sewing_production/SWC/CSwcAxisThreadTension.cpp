/*
 * Combines the stored tension value, shift and emphasis with the pattern's offset, and publishes
 * the result as TAV_THREAD_TENSION. The move without an argument computes through
 * getTavThreadTension, limits the result and sends it. Setting the value only stores it, while
 * changing emphasis or shift also makes a move at once; until a value has been set, such moves
 * send nothing.
 */
#include "sewing_production/SWC/CSwcAxisThreadTension.h"

#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_processor/USP/IProcessor.h"
#include "sewing_control/SWC/CSWCHelper.h"
#include "sewing_control/SWC/SWCAccess.h"

#include <cmath>

namespace SWC
{

namespace
{

bool isNumericLimit(const PARI::CVariant* value)
{
    return value != nullptr && (value->isLong() || value->isFloat());
}

// The pattern's range as the sum of the tension's and the offset's limits; false when a limit
// is missing or not a number.
bool sourceRange(const PARI::CParameterPtr& tension, const PARI::CParameterPtr& offset, float& low,
                 float& high)
{
    // The sums below rely on this order: tension minimum and maximum, then offset minimum and
    // maximum.
    const PARI::CVariant* limits[] = {tension->getMin(), tension->getMax(), offset->getMin(),
                                      offset->getMax()};
    for (const PARI::CVariant* limit : limits)
    {
        if (!isNumericLimit(limit))
            return false;
    }
    // A tension range of 0 to 1 with an offset range of -0.2 to 0.2 gives -0.2 to 1.2. Both
    // outputs are untouched when a limit fails the check.
    low = limits[0]->getFloat() + limits[2]->getFloat();
    high = limits[1]->getFloat() + limits[3]->getFloat();
    return true;
}

} // namespace

bool CSwcAxisThreadTension::isAvailable()
{
    return PARI::CMsgPARChangeParameter::getReceiverCount(PARI::TAV_THREAD_TENSION) > 0;
}

// The value goes out as given; the limiting to 0..1 belongs to the move without an argument.
void CSwcAxisThreadTension::doMove(float value)
{
    sendThreadTension(value);
}

void CSwcAxisThreadTension::doMove()
{
    if (!isAvailable() || !isMovesEnabled())
        return;
    float value = 0.0F;
    if (!getTavThreadTension(value))
        return;
    if (value > 1.0F)
        value = 1.0F;
    if (!(value >= 0.0F))
        value = 0.0F;
    sendThreadTension(value);
}

bool CSwcAxisThreadTension::getTavThreadTension(float& out)
{
    if (!m_valueSet)
        return false;
    USP::IProcessor* processor = getUspProcessor();
    const PARI::CParameterPtr tension =
        processor->getControlLinkParameter(PARI::SEW_THREAD_TENSION);
    const PARI::CParameterPtr offset =
        PARI::CMsgPARParameterChanged::getLastParameter(PARI::SEW_THREAD_TENSION_OFFSET);
    // The tension link must hold a number, yet that number is not used: the value comes from
    // setMyThreadTensionValue, and the link adds only its limits for the mapping.
    if (tension.isNull() || offset.isNull() || !tension->hasNumericValue(PARI::TEMP, true) ||
        !offset->hasNumericValue(PARI::TEMP, true))
    {
        return false;
    }
    // The shift is scaled by the emphasis, the pattern's offset is not: value 0.5, shift 0.1,
    // emphasis 1.5 and offset 0.05 give 0.6 * 1.5 + 0.05 = 0.95.
    float value =
        (m_value + m_shiftOffset) * m_emphasis + offset->getValue(PARI::TEMP, true)->getFloat();
    if (isMappingActive())
    {
        const PARI::CParameterPtr published =
            PARI::CMsgPARParameterChanged::getLastParameter(PARI::TAV_THREAD_TENSION);
        float low = 0.0F;
        float high = 0.0F;
        // With nothing published yet, or a source limit missing, the value goes on unmapped.
        if (!published.isNull() && sourceRange(tension, offset, low, high))
        {
            const PARI::CVariant from(low);
            const PARI::CVariant to(high);
            CSWCHelper::mapRange(&from, &to, published->getMin(), published->getMax(), value);
        }
    }
    if (!std::isfinite(value))
        return false;
    out = value;
    return true;
}

void CSwcAxisThreadTension::sendThreadTension(float value)
{
    if (!std::isfinite(value))
        return;
    static_cast<void>(m_sender.sendFloat(PARI::TAV_THREAD_TENSION, value));
    m_lastSent = value;
}

void CSwcAxisThreadTension::setEmphasis(float factor)
{
    // Kept even when the move sends nothing, so the next successful one uses it.
    m_emphasis = factor;
    doMove();
}

void CSwcAxisThreadTension::setOffset(float offset)
{
    m_shiftOffset = offset;
    doMove();
}

void CSwcAxisThreadTension::setMyThreadTensionValue(float value)
{
    m_value = value;
    m_valueSet = true;
}

// Each setter makes its own move, so two messages can go out: with value 0.5, shift 0.1, emphasis
// 1 and no pattern offset or mapping, first 0.6 and then 0.5. The stored tension value survives
// the reset.
void CSwcAxisThreadTension::reset()
{
    setEmphasis(1.0F);
    setOffset(0.0F);
}

} // namespace SWC
