// Publishes the speed measured from the window encoder as TAV_CURRENT_SPEED, with a hysteresis
// of 2 rpm.
#pragma once

#include "main_shaft/UMS/CSpeedMeasuring.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"

#include <memory>

namespace UMS
{

class CSpeedMsgHandler : public ISpeedMeasureCB,
                         public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender
{
public:
    static constexpr long kHysteresis = 2;
    static constexpr unsigned long kIntervalMs = 500;

    // Makes the speed measuring and publishes the last speed (0).
    void start(CWindowEncoderManager* manager);
    void onSpeedMeasured(unsigned long rpm) override;

    long getLastPublished() const { return m_last; }
    CSpeedMeasuring* getSpeedMeasuring() { return m_measuring.get(); }

protected:
    virtual void publish(long rpm);

private:
    long m_last = 0;
    long m_observedSpeed = 0;
    std::unique_ptr<CSpeedMeasuring> m_measuring;
};

} // namespace UMS
