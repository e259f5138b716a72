// The ids of the machine errors that travel through the exception manager, and their names.
// The ids are stored and sent (bus messages, scripts), so the type is 32 bits wide.
#pragma once

#include <cstdint>
#include <string>

namespace EXMI
{

enum EExceptionId : int32_t
{
    TAV_Info = 0,
    TAV_Abort = 1,
    TAV_HwError = 2,
    TAV_DataError = 3,
    TAV_SewError = 4,
    TAV_EbyError = 5,
    TAV_ZltError = 6,
    TAV_UspError = 7,
    TAV_ConditionViolation = 8,
    TAV_OutOfMemory = 9,
    TAV_MemoryPoolEmpty = 10,
    TAV_MemoryPoolLow = 11,
    EMM_NotAvailable = 12,
    EMM_Busy = 13,
    EMM_HwError = 14,
    SWC_UnsuportedFunction = 15,
    SWC_UnavailableXAxis = 16,
    PDC_TouchOutOfRange = 17,
    MDC_NotReachable = 18,
    TAV_ThreadBreak = 19,
    TAV_ThreadRunOut = 20,
    TAV_PositioningSpeedNotReached = 21,
    TAV_GoniometryFailure = 22,
    TAV_DataNotFound = 23,
    TAV_DataFormatError = 24,
    TAV_IllegalSimultaneousMove = 25,
    TAV_ThreadWatchdogDeadlineMissed = 26,
    TAV_CurrentOverload = 27,
    TAV_MainDriveBlocked = 28,
    TAV_SerialBufferOverflow = 29,
    TAV_DataCatalogError = 30,
    TAV_LowMemory = 31,
};

// Severities of an exception.
enum ESeverity : int32_t
{
    eSeverityInfo = 0,
    eSeverityError = 1,
    eSeverityFatal = 2,
};

// The id's name from the id table; "UNDEF" for any id outside it.
std::string getExceptionName(int id);

} // namespace EXMI
