// The power evaluator of the current observer: every 2 s it estimates the main motor's
// mechanical power from the mean of the currents added since the last evaluation and the last
// published speed TAV_CURRENT_SPEED, and publishes SRC_MAIN_MOTOR_POWER (W) when it changed.
//
//     ROOT
//       idle       toStart --> measure
//       measure    every 2000 ms: evaluate (re-entered)     toStop --> idle
//
// Main shaft thread; its events are triggered synchronously.
#pragma once

#include "main_shaft/UMS/CCurrentObserver.h"

namespace UMS
{

struct toSpeed_CPowerEvaluator_Event : OMEventOf<31000>
{
};
struct toStart_CPowerEvaluator_Event : OMEventOf<31001>
{
};
struct toStop_CPowerEvaluator_Event : OMEventOf<31002>
{
};

class CCurrentObserver::CPowerEvaluator
    : public OMReactive,
      public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender
{
public:
    static constexpr uint32_t kPeriodMs = 2000;

    explicit CPowerEvaluator(OMThread* thread);
    ~CPowerEvaluator() override;

    void start(long firstCurrentMa);
    void addCurrent(long currentMa);
    void stop();
    void evaluate();

    long getPowerMw() const { return m_power; }
    long getCount() const { return m_count; }

private:
    long m_currentSum = 0;
    long m_count = 0;
    long m_power = 0;
    TCSI::CObservableLong m_powerObservable;
};

} // namespace UMS
