// The events of the length measurement package (ids 22202 to 22216): those of the length
// measurement statechart and those of the buttonhole calibration. Each class takes its objects
// from a pool of 8 named after the class and from the heap when the pool is empty;
// getNrOfInstances tells how many are in use. evTerminateCalibration carries a copy of the
// mode-change step's token, so that step completes once the event has been handled and
// destroyed.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMemoryPool.h"
#include "platform/oxf/OMEvent.h"
#include "runtime/SYMI/CStepTokenPtr.h"

#include <cstdint>

namespace LMSI
{
class ILengthMeasurementSystemCB;
class ILengthMeasurementSystemResolutionCB;
class ILengthMeasurementSystemValueCB;
} // namespace LMSI

// An event class of the package without data.
#define LMSFUM_EVENT(Name, Id)                                                                     \
    class Name : public OMEventOf<Id>                                                              \
    {                                                                                              \
        CMEMORYPOOL_DECLARE(Name)                                                                  \
                                                                                                   \
    public:                                                                                        \
        static constexpr const char* eventName = #Name;                                            \
        static int getNrOfInstances() { return getPoolUsedCount(); }                               \
    }

// An event class of the package that carries one value.
#define LMSFUM_VALUE_EVENT(Name, Id, Type)                                                         \
    class Name : public OMEventOf<Id>                                                              \
    {                                                                                              \
        CMEMORYPOOL_DECLARE(Name)                                                                  \
                                                                                                   \
    public:                                                                                        \
        static constexpr const char* eventName = #Name;                                            \
        static int getNrOfInstances() { return getPoolUsedCount(); }                               \
        explicit Name(Type v) : value(v) {}                                                        \
        Type value;                                                                                \
    }

namespace LMSFum
{

// The length measurement statechart.
LMSFUM_VALUE_EVENT(evLMSUnregister, 22202, LMSI::ILengthMeasurementSystemCB*);
LMSFUM_VALUE_EVENT(evLMSRegister, 22203, LMSI::ILengthMeasurementSystemCB*);
LMSFUM_VALUE_EVENT(evLMSGetResolution, 22204, LMSI::ILengthMeasurementSystemResolutionCB*);
LMSFUM_EVENT(evLMSDriveStopped, 22205);
LMSFUM_VALUE_EVENT(evLMSSensitivityChange, 22213, bool);
LMSFUM_VALUE_EVENT(evLMSGetValue, 22214, LMSI::ILengthMeasurementSystemValueCB*);
LMSFUM_EVENT(evLMSDriveStarted, 22216);

// The buttonhole calibration.
LMSFUM_EVENT(evLMSFumConditionNotValid, 22206);
LMSFUM_EVENT(evLMSFumConditionsValid, 22207);
LMSFUM_EVENT(evLMSFumCheckPreconditions, 22208);
LMSFUM_EVENT(evLMSFumCalibrationCanceled, 22210);
LMSFUM_VALUE_EVENT(evTerminateCalibration, 22211, SYMI::CStepTokenPtr);
LMSFUM_EVENT(evLMSFumUnregistered, 22212);
LMSFUM_EVENT(evLMSOnMoveDone, 22215);

// The feed's travel in motor steps, from the last work-feed state.
class evLMSFumStepperRangeIs : public OMEventOf<22209>
{
    CMEMORYPOOL_DECLARE(evLMSFumStepperRangeIs)

public:
    static constexpr const char* eventName = "evLMSFumStepperRangeIs";
    static int getNrOfInstances() { return getPoolUsedCount(); }
    evLMSFumStepperRangeIs(int32_t minSteps, int32_t maxSteps) : min(minSteps), max(maxSteps) {}
    int32_t min;
    int32_t max;
};

} // namespace LMSFum
