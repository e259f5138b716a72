// The connection observer: reads the digital input that tells whether a foot control is
// plugged in, through its poller, and tells the foot control at every change (and once at each
// start of polling). Runs on the foot control's thread.
#pragma once

#include "io/UHDI/IInputPollerCB.h"
#include "runtime/SYMI/CStepTokenPtr.h"
#include "sensors_inputs/MSSQD5/CManualSpeedSensor.h"

#include <cstdint>
#include <memory>
#include <string>

class OMThread;

namespace IOPI
{
class IDigitalInput;
}

namespace UHD
{
class CDigitalInputPoller;
}

namespace MSSQD5
{

class CManualSpeedSensor::CFootControlConnectObserver : public UHDI::IInputPollerCB
{
public:
    static constexpr const char* TRACE_NAME = "MSS_FootControlConnectObserver";

    CFootControlConnectObserver(IManualSpeedSensorInputs& owner, OMThread* thread);
    ~CFootControlConnectObserver() override;

    // Looks the point up and activates it; false (traced) when it is missing or no digital
    // input.
    bool setIOPoint(const std::string& name);
    void setPollingRate(uint32_t ms) { m_pollingRate = ms; }
    // Makes the poller and initialises it with the token. Without a point: broken invariant.
    void initialize(SYMI::CStepTokenPtr token);
    void startPolling();
    void stopPolling();

    void inputChanged(int32_t value) override;

    UHD::CDigitalInputPoller* getPoller() const { return m_poller.get(); }

private:
    IManualSpeedSensorInputs& m_owner;
    OMThread* m_thread;
    uint32_t m_pollingRate = 0;
    IOPI::IDigitalInput* m_point = nullptr;
    std::unique_ptr<UHD::CDigitalInputPoller> m_poller;
};

} // namespace MSSQD5
