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
// actuators take only finite values.
//
// TSwcReportingAxis adds the range queries of the axes that answer all of them from their
// actuator's last state report (the needle position X, the fabric feeds X and Y): each names
// its report and says which of the report's numbers are its four outer ends. Runs on the sewing
// controller thread.
#pragma once

#include "runtime/MSGI/TMessage.h"
#include "sewing_production/SWC/CSwcLogicalAxis.h"

#include <cmath>
#include <cstdint>
#include <type_traits>

namespace SWC
{

// The actuator's last delivered report; empty before the first.
template <class Msg> MSGI::CMsgPtr<Msg> lastReport()
{
    MSGI::CMsgPtr<Msg> last;
    Msg::getLastMessage(last);
    return last;
}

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
    // A query's answer: the fixed value while the actuator is not there, else the value from its
    // last report; without a report the output stays.
    template <class Report, class T, class FromReport>
    void answerFromReport(T& out, T unavailable, FromReport fromReport)
    {
        if (!isAvailable())
            out = unavailable;
        else if (const auto last = lastReport<Report>(); !last.isNull())
            out = fromReport(*last);
    }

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

// The limits of a state report's millimetre range: the lower end made negative.
inline float negativeEnd(float value)
{
    return value > 0.0F ? -value : value;
}

inline int32_t negativeEnd(int32_t value)
{
    return value > 0 ? -value : value;
}

// The four outer ends of an axis's range, in steps and in millimetres.
struct SSwcRangeEnds
{
    int32_t maxNegativeSteps;
    float maxNegativeMm;
    int32_t maxSteps;
    float maxMm;
};

template <class MoveMsg, class RangeMsg, class Report>
class TSwcReportingAxis : public TSwcMovingAxis<MoveMsg, RangeMsg>
{
public:
    // The ends and the smallest backward step answered while the actuator is not there.
    TSwcReportingAxis(const char* label, const SSwcRangeEnds& unavailable,
                      float unavailableMinNegativeMm = 0.0F)
        : TSwcMovingAxis<MoveMsg, RangeMsg>(label), m_unavailable(unavailable),
          m_unavailableMinNegativeMm(unavailableMinNegativeMm)
    {
    }

    void getTargetValue(float& out) override
    {
        out = this->isAvailable() ? this->m_lastTarget : 0.0F;
    }
    void getMaxNegativeValue(int32_t& out) override
    {
        answerEnd(out, &SSwcRangeEnds::maxNegativeSteps);
    }
    void getMaxNegativeValue(float& out) override { answerEnd(out, &SSwcRangeEnds::maxNegativeMm); }
    void getMaxValue(int32_t& out) override { answerEnd(out, &SSwcRangeEnds::maxSteps); }
    void getMaxValue(float& out) override { answerEnd(out, &SSwcRangeEnds::maxMm); }
    // The smallest step is 0 whenever the axis knows its range.
    void getMinNegativeValue(int32_t& out) override { answerSmallest(out, int32_t{0}); }
    void getMinNegativeValue(float& out) override
    {
        answerSmallest(out, m_unavailableMinNegativeMm);
    }
    void getMinValue(int32_t& out) override { answerSmallest(out, int32_t{0}); }
    void getMinValue(float& out) override { answerSmallest(out, 0.0F); }

protected:
    // The ends that the actuator's report gives.
    virtual SSwcRangeEnds reportedEnds(const Report& report) const = 0;

private:
    template <class T> void answerEnd(T& out, T SSwcRangeEnds::*end)
    {
        this->template answerFromReport<Report>(
            out, m_unavailable.*end, [this, end](const Report& r) { return reportedEnds(r).*end; });
    }

    template <class T> void answerSmallest(T& out, T unavailable)
    {
        this->template answerFromReport<Report>(out, unavailable,
                                                [](const Report&) { return T{0}; });
    }

    SSwcRangeEnds m_unavailable;
    float m_unavailableMinNegativeMm;
};

} // namespace SWC
