// The slider observer: reads the start/stop slider "aiSsuSlider" through its poller, maps each
// reading through the slider calibration (the corrections SRC_CALIBRATION_SSU_MIN_VALUE_CORRECTION
// and SRC_CALIBRATION_SSU_MAX_VALUE_CORRECTION of the foot control's set "SRC_CALIBRATION_SSU",
// read at every reading) and, when the result moved by more than 3 from the value taken last,
// tells the foot control and publishes the slider position (TAV_SSU_SLIDER_POS, percent).
// Runs on the foot control's thread.
#pragma once

#include "io/UHDI/IInputPollerCB.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "runtime/SYMI/CStepTokenPtr.h"
#include "sensors_inputs/MSSQD5/CManualSpeedSensor.h"

#include <cstdint>
#include <memory>

class OMThread;

namespace IOPI
{
class IAnalogInput;
}

namespace PARI
{
class CPublicParamSetPacker;
}

namespace UHD
{
class CAnalogInputPoller;
}

namespace MSSQD5
{

class CManualSpeedSensor::CStartStopSensorObserver
    : public UHDI::IInputPollerCB,
      public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender
{
public:
    static constexpr const char* TRACE_NAME = "MSS_StartStopSensorObserver";
    static constexpr const char* POINT_NAME = "aiSsuSlider";
    // A calibrated value within this distance of the one taken last is not taken.
    static constexpr uint32_t DISCRIMINATOR = 3;

    CStartStopSensorObserver(IManualSpeedSensorInputs& owner, OMThread* thread);
    ~CStartStopSensorObserver() override;

    void setPollingRate(uint32_t ms) { m_pollingRate = ms; }
    // The set holding the two corrections; without one both count as 0.
    void setParameterSet(PARI::CPublicParamSetPacker* set) { m_parameterSet = set; }

    // Looks up and activates "aiSsuSlider", makes the poller and initialises it with the token.
    // A point that is missing, no analog input or of range maximum 0 fails the token (traced).
    void initialize(SYMI::CStepTokenPtr token);
    void startPolling();
    void stopPolling();

    // Whether initialize found the point (the range getters need it).
    bool hasPoint() const { return m_point != nullptr; }
    uint32_t getRangeMax() const;
    uint32_t getRangeMin() const;

    // The reading mapped through the calibration; stores the bounds it used.
    uint32_t calibrate(uint32_t reading);
    void inputChanged(int32_t reading) override;

    uint32_t getLowerBound() const { return m_lowerBound; }
    uint32_t getUpperBound() const { return m_upperBound; }
    UHD::CAnalogInputPoller* getPoller() const { return m_poller.get(); }

private:
    uint32_t readCorrection(int id) const;

    IManualSpeedSensorInputs& m_owner;
    OMThread* m_thread;
    uint32_t m_discriminator = 0;
    uint16_t m_filterCount = 5;
    uint32_t m_lastValue = 0;
    uint32_t m_lowerBound = 0;
    uint32_t m_upperBound = 0;
    uint32_t m_pollingRate = 0;
    PARI::CPublicParamSetPacker* m_parameterSet = nullptr;
    IOPI::IAnalogInput* m_point = nullptr;
    std::unique_ptr<UHD::CAnalogInputPoller> m_poller;
};

} // namespace MSSQD5
