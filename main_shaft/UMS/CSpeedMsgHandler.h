// Publishes the speed measured from the window encoder as TAV_CURRENT_SPEED, with a hysteresis
// of 2 rpm. Lives on the main shaft thread, where its speed measuring runs.
#pragma once

#include "main_shaft/UMS/CSpeedMeasuring.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "serialisation/TCSI/CObservableLong.h"

#include <memory>

class OMThread;

namespace UMS
{

class CSpeedMsgHandler : public ISpeedMeasureCB,
                         public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender
{
public:
    static constexpr long kHysteresis = 2;
    static constexpr unsigned long kIntervalMs = 500;

    explicit CSpeedMsgHandler(OMThread* thread);
    ~CSpeedMsgHandler() override;

    // On the thread: makes the speed measuring and publishes the last speed (0).
    void start();
    void onSpeedMeasured(unsigned long rpm) override;

    long getLastPublished() const { return m_last; }
    CSpeedMeasuring* getSpeedMeasuring() { return m_measuring.get(); }

protected:
    virtual void publish(long rpm);

private:
    OMThread* m_thread;
    long m_last = 0;
    TCSI::CObservableLong m_observable;
    std::unique_ptr<CSpeedMeasuring> m_measuring;
};

} // namespace UMS
