// The sewing controller's client of the length measurement: it switches the measurement on
// and off for the length-control modes, turns counts into millimetres, hands every measured
// length to the in-operations of SEW_LMS_CURRENT_LENGTH and tells the facade a length has
// arrived (the clock generator may be waiting for one).
//
//     ROOT
//     ├── inactive (default)   evSwcLMSSensorOn  ──> active (register, sensitivity raised)
//     └── active               evSwcLMSSensorValueChanged: re-enter, hand the value on
//                              evSwcLMSSensorOff ──> inactive (unregister, sensitivity back)
//
// Threads: the chart runs on the sewing controller thread. The length measurement calls the
// three callbacks on its own thread; each only stores or posts. Increments that arrive while
// a value event is pending add up into the pending value, so none is lost; an absolute
// reading is posted to the chart as well, so the in-operations always run on the sewing
// controller thread.
#pragma once

#include "sensors_inputs/LMSI/ILengthMeasurementSystemCB.h"
#include "sensors_inputs/LMSI/ILengthMeasurementSystemResolutionCB.h"
#include "sensors_inputs/LMSI/ILengthMeasurementSystemValueCB.h"
#include "serialisation/TCSI/CObservableReactive.h"
#include "sewing_control/SWC/ASwcObject.h"

#include <atomic>
#include <cstdint>

class OMThread;

namespace LMSI
{
class ILengthMeasurementSystem;
}

namespace SWC
{

class CSwcOperations;
class ISewingController;

class CSwcLMSSensorCB : public LMSI::ILengthMeasurementSystemCB,
                        public LMSI::ILengthMeasurementSystemResolutionCB,
                        public LMSI::ILengthMeasurementSystemValueCB,
                        public TCSI::CObservableReactive,
                        public ASwcObject
{
public:
    // Micrometres per count until the length measurement reports its own.
    static constexpr int32_t DEFAULT_RESOLUTION = 333;
    static constexpr const char* NOT_AVAILABLE = "LengthMeasurementSystem NOT available";

    // A null controller is a broken invariant; the chart runs on thread.
    CSwcLMSSensorCB(ISewingController* controller, OMThread* thread);
    ~CSwcLMSSensorCB() override;
    CSwcLMSSensorCB(const CSwcLMSSensorCB&) = delete;
    CSwcLMSSensorCB& operator=(const CSwcLMSSensorCB&) = delete;

    bool startBehavior() override;
    void setOperations(CSwcOperations* operations);
    // The length measurement's service; null when the subsystem offers none.
    void setLengthMeasurementSystem(LMSI::ILengthMeasurementSystem* system);
    LMSI::ILengthMeasurementSystem* getLengthMeasurementSystem() const { return m_system; }
    // Asks the service for its resolution; nothing without a service.
    void requestResolution();

    // Switches the measurement on (with the clock generator's wait for a length when
    // waitForLMSValue) or off. Without a service: the exception "LengthMeasurementSystem NOT
    // available", false, and nothing changes.
    bool setSensorActive(bool on, bool waitForLMSValue);

    // ---- the length measurement's callbacks (its thread) ----
    void onValueChanged(int32_t counts) override;
    void onMeasuredValue(int32_t counts, int32_t rangeMin, int32_t rangeMax) override;
    // A resolution below 1 is ignored with a warning; the last one stays.
    void onResolution(int32_t micrometresPerCount) override;

    int32_t getResolution() const { return m_resolution.load(); }
    float countsToMm(int32_t counts) const;
    int32_t mmToCounts(float mm) const;

private:
    void buildStatechart();
    // The length of counts as SEW_LMS_CURRENT_LENGTH to the in-operations, then the facade.
    void handleLMSValue(int32_t counts, bool absolute);
    void post(OMEvent* event);

    std::atomic<int32_t> m_resolution{DEFAULT_RESOLUTION};
    CSwcOperations* m_operations = nullptr;
    LMSI::ILengthMeasurementSystem* m_system = nullptr;
    ISewingController* m_controller;
    // Whether a value event is on its way (bit 32) and the increments it carries (low word).
    std::atomic<uint64_t> m_pendingCounts{0};
};

} // namespace SWC
