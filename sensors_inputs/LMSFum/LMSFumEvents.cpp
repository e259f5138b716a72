/*
 * Defines the pools of eight objects from which the package's events are allocated; each class
 * that declares a pool in the header has its matching line here, so a new event class needs one
 * too.
 */
#include "sensors_inputs/LMSFum/LMSFumEvents.h"

namespace LMSFum
{

CMEMORYPOOL_DEFINE(evLMSUnregister, 8)
CMEMORYPOOL_DEFINE(evLMSRegister, 8)
CMEMORYPOOL_DEFINE(evLMSGetResolution, 8)
CMEMORYPOOL_DEFINE(evLMSDriveStopped, 8)
CMEMORYPOOL_DEFINE(evLMSSensitivityChange, 8)
CMEMORYPOOL_DEFINE(evLMSGetValue, 8)
CMEMORYPOOL_DEFINE(evLMSDriveStarted, 8)
CMEMORYPOOL_DEFINE(evLMSFumConditionNotValid, 8)
CMEMORYPOOL_DEFINE(evLMSFumConditionsValid, 8)
CMEMORYPOOL_DEFINE(evLMSFumCheckPreconditions, 8)
CMEMORYPOOL_DEFINE(evLMSFumStepperRangeIs, 8)
CMEMORYPOOL_DEFINE(evLMSFumCalibrationCanceled, 8)
CMEMORYPOOL_DEFINE(evTerminateCalibration, 8)
CMEMORYPOOL_DEFINE(evLMSFumUnregistered, 8)
CMEMORYPOOL_DEFINE(evLMSOnMoveDone, 8)

} // namespace LMSFum
