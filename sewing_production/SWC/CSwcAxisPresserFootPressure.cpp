/*
 * Reads the pattern's pressure from the processor, maps it if mapping is active, and sends it
 * rounded when it has moved far enough from the last one sent. The last sent value is shared by
 * all instances of the class, so a send by one can hold back another's.
 */
#include "sewing_production/SWC/CSwcAxisPresserFootPressure.h"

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

bool isNumericBound(const PARI::CVariant* value)
{
    return value != nullptr && (value->isLong() || value->isFloat());
}

// The smallest change of the pressure worth sending.
constexpr float kDeadBand = 0.01F;

} // namespace

// A first pressure of 0.0 differs from this by 1.0, more than the dead band, and so is sent.
float CSwcAxisPresserFootPressure::s_lastSentPressure = -1.0F;

bool CSwcAxisPresserFootPressure::isAvailable()
{
    return PARI::CMsgPARChangeParameter::getReceiverCount(PARI::TAV_PRESSER_FOOT_PRESSURE) > 0;
}

void CSwcAxisPresserFootPressure::applyMapping(const PARI::CParameterPtr& link, float& value)
{
    const PARI::CParameterPtr published =
        PARI::CMsgPARParameterChanged::getLastParameter(PARI::TAV_PRESSER_FOOT_PRESSURE);
    if (published.isNull())
    {
        // The pattern's own range onto 0..100; a range it lacks leaves nothing to map.
        if (!isNumericBound(link->getMin()) || !isNumericBound(link->getMax()))
            return;
        // With a pattern range of 20 to 60, a value of 30 becomes 25.
        CSWCHelper::linearMap(link->getMin()->getFloat(), link->getMax()->getFloat(), 0.0F, 100.0F,
                              value);
        return;
    }
    // Without numeric published limits the value stays unmapped; the 0 to 100 mapping above is not
    // tried instead.
    if (!isNumericBound(published->getMin()) || !isNumericBound(published->getMax()))
        return;
    const float low = published->getMin()->getFloat();
    const float high = published->getMax()->getFloat();
    // The pattern's range follows the actuator's, in hundredths.
    PARI::CParameterPtr range(PARI::CParameter::clone(link.get()));
    range->clearDynamicMin();
    range->clearDynamicMax();
    range->setMin(new PARI::CVariant(low / 100.0F, range->getType()));
    range->setMax(new PARI::CVariant(high / 100.0F, range->getType()));
    static_cast<void>(
        getUspProcessor()->setControlLinkValue(range, false, false, false, PARI::TEMP));
    // With a published range of 0 to 200 the pattern's range becomes 0 to 2, and a value of 1.5
    // maps to 150. The value was read before the new range was written and is not read again.
    CSWCHelper::linearMap(low / 100.0F, high / 100.0F, low, high, value);
}

void CSwcAxisPresserFootPressure::doMove()
{
    if (!isAvailable() || !isMovesEnabled())
        return;
    USP::IProcessor* processor = getUspProcessor();
    const PARI::CParameterPtr link =
        processor->getControlLinkParameter(PARI::SEW_PRESSER_FOOT_PRESSURE);
    if (link.isNull() || !link->hasNumericValue(PARI::TEMP, true))
        return;
    float value = link->getValue(PARI::TEMP, true)->getFloat();
    if (isMappingActive())
        applyMapping(link, value);
    // Only finite values within the whole-number range of the parameter go out.
    if (!(std::fabs(value) < 2.0e9F))
        return;
    // The comparison uses unrounded values, so 40.1 followed by 40.2 sends twice although both
    // round to 40. It is made against the last value sent, not the last one seen, so a slow drift
    // goes out once it adds up to more than the dead band.
    if (std::fabs(s_lastSentPressure - value) > kDeadBand)
    {
        static_cast<void>(
            m_sender.sendLong(PARI::TAV_PRESSER_FOOT_PRESSURE, CSWCHelper::roundToInt(value)));
        s_lastSentPressure = value;
    }
}

} // namespace SWC
