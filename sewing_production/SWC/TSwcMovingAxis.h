// The shape of the axes that move an actuator to a target in millimetres and tell it their
// traversing range: the needle position X, the fabric feeds X and Y and the upper feed. Written
// once here; each axis names its move and range messages and adds its range queries.
//
//     class CSwcAxisFabricFeedX
//         : public TSwcMovingAxis<FFXI::CMsgFFXSetWorkFeedMm, FFXI::CMsgFFXSetMaxTraversingRangeMm>
//
// A move (doMove with a target) does nothing while the actuator has no receiver or moves are
// disabled; otherwise it sends the stored range first when it changed, clamps the target into
// the axis's float range and sends it. A target that is not a number is dropped: the
// actuators take only finite values. Runs on the sewing controller thread.
#pragma once

#include "runtime/MSGI/TMessage.h"
#include "sewing_production/SWC/CSwcLogicalAxis.h"

#include <cmath>
#include <cstdint>
#include <type_traits>

namespace SWC
{

template <class MoveMsg, class RangeMsg> class TSwcMovingAxis : public CSwcLogicalAxis
{
public:
    explicit TSwcMovingAxis(const char* label) : CSwcLogicalAxis(label) {}

    void doMove(float target) override
    {
        if (!isAvailable() || !isMovesEnabled() || std::isnan(target))
            return;
        if (isMaxTraversingRangeChanged())
            sendRange();
        float low = 0.0F;
        float high = 0.0F;
        getClampLimits(low, high);
        if (target < low)
            target = low;
        if (target > high)
            target = high;
        if constexpr (std::is_constructible_v<MoveMsg, float, int32_t>)
            m_moveSender.send(target, int32_t{0});
        else
            m_moveSender.send(target);
        m_lastTarget = target;
    }

    using CSwcLogicalAxis::doMove;

    void notifyMaxTraversingRange() override { sendRange(); }

    bool isAvailable() override { return MoveMsg::getReceiverCount() > 0; }

    // The last clamped target sent (0 before the first).
    float getLastTarget() const { return m_lastTarget; }

protected:
    void sendRange()
    {
        m_rangeSender.send(getMyMaxTraversingRangeMmLowerBound(),
                           getMyMaxTraversingRangeMmUpperBound(), getMyMaxStroke());
        clearMaxTraversingRangeChanged();
    }

    float m_lastTarget = 0.0F;

private:
    typename MSGI::TMsgSender<MoveMsg> m_moveSender;
    typename MSGI::TMsgSender<RangeMsg> m_rangeSender;
};

// The actuator's last delivered report; empty before the first.
template <class Msg> MSGI::CMsgPtr<Msg> lastReport()
{
    MSGI::CMsgPtr<Msg> last;
    Msg::getLastMessage(last);
    return last;
}

// The limits of a state report's millimetre range: the lower end made negative.
inline float negativeEnd(float value)
{
    return value > 0.0F ? -value : value;
}

inline int32_t negativeEnd(int32_t value)
{
    return value > 0 ? -value : value;
}

} // namespace SWC
