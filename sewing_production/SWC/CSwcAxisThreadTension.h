// The thread tension: publishes TAV_THREAD_TENSION as a change request, from the pattern's
// tension (set by the distributor) plus the shifter's offset, times the directional emphasis,
// plus the published SEW_THREAD_TENSION_OFFSET; with mapping active, mapped from the pattern's
// range onto the range of the published TAV_THREAD_TENSION. A move sends the result kept in
// [0, 1]; a move with a value sends that value as it is. The axis is available while the
// parameter's change requests have a subscriber. Until the distributor has given the pattern's
// tension there is nothing to send. Sewing controller thread.
#pragma once

#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "sewing_production/SWC/CSwcLogicalAxis.h"

namespace SWC
{

class CSwcAxisThreadTension : public CSwcLogicalAxis
{
public:
    CSwcAxisThreadTension() : CSwcLogicalAxis("CSwcAxisThreadTension") {}

    // Sends v unchecked against availability, the move flag and [0, 1].
    void doMove(float value) override;
    void doMove() override;
    using CSwcLogicalAxis::doMove;
    void getTargetValue(float& out) override { out = m_lastSent; }
    bool isAvailable() override;
    // Emphasis 1.0, then offset 0.0: each moves, so this can send twice.
    void reset() override;
    void setEmphasis(float factor) override;
    void setMyThreadTensionValue(float value) override;
    void setOffset(float offset) override;

    // The tension to publish; false, and out untouched, without the pattern's tension, the
    // pattern's SEW_THREAD_TENSION or a published SEW_THREAD_TENSION_OFFSET, or when the result
    // is not a finite number. Needs the pattern processor.
    bool getTavThreadTension(float& out);
    // A value that is not finite is not sent.
    void sendThreadTension(float value);

    float getEmphasis() const { return m_emphasis; }
    float getOffset() const { return m_shiftOffset; }

private:
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender m_sender;
    float m_lastSent = -1.0F;
    float m_emphasis = 1.0F;
    float m_shiftOffset = 0.0F;
    float m_value = 0.0F;
    bool m_valueSet = false;
};

} // namespace SWC
