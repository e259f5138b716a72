// The presser-foot pressure: publishes TAV_PRESSER_FOOT_PRESSURE (a whole number) as a change
// request from the pattern's SEW_PRESSER_FOOT_PRESSURE. With mapping active the pattern's value
// is mapped onto [0, 100], or onto the range of the published TAV_PRESSER_FOOT_PRESSURE, whose
// hundredths then become the pattern's range in the processor. A value within 0.01 of the last
// one sent (by any pressure axis) is not sent again. The axis is available while the
// parameter's change requests have a subscriber. Sewing controller thread.
#pragma once

#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "sewing_production/SWC/CSwcLogicalAxis.h"

namespace SWC
{

class CSwcAxisPresserFootPressure : public CSwcLogicalAxis
{
public:
    CSwcAxisPresserFootPressure() : CSwcLogicalAxis("CSwcAxisPresserFootPressure") {}

    using CSwcLogicalAxis::doMove;
    void doMove() override;
    bool isAvailable() override;

    // The unrounded value last sent by any pressure axis; -1.0 before the first.
    static float getLastSentPressure() { return s_lastSentPressure; }
    static void resetLastSentPressure() { s_lastSentPressure = -1.0F; }

private:
    // Maps the pattern's value; a range that is missing or not a number leaves it.
    void applyMapping(const PARI::CParameterPtr& link, float& value);

    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender m_sender;

    static float s_lastSentPressure;
};

} // namespace SWC
