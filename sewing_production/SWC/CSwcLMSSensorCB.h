// The stitch production's callback of the length-measurement system: it turns the sensor's
// counts into the length of fabric fed. Until the length-measurement coupling exists it keeps
// the system and the operations table it is given, records each call in the call log and
// counts nothing: its resolution stays 0 until one is set.
//
// Made by the facade; runs on the sewing controller thread.
#pragma once

#include "sewing_control/SWC/ASwcObject.h"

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

class CSwcLMSSensorCB : public ASwcObject
{
public:
    // A null facade is a broken invariant.
    CSwcLMSSensorCB(ISewingController* controller, OMThread* thread);

    bool startBehavior();
    // Counts per unit of the sensor; 0 while none is known.
    int32_t getResolution() const { return m_resolution; }
    void setResolution(int32_t resolution) { m_resolution = resolution; }
    // A new sensor value in counts.
    void postValueChanged(int32_t counts);
    void setOperations(CSwcOperations* operations);
    void setLengthMeasurementSystem(LMSI::ILengthMeasurementSystem* system);
    void registerWithLengthMeasurementSystem();

    LMSI::ILengthMeasurementSystem* getLengthMeasurementSystem() const { return m_system; }

private:
    int32_t m_resolution = 0;
    CSwcOperations* m_operations = nullptr;
    LMSI::ILengthMeasurementSystem* m_system = nullptr;
};

} // namespace SWC
