/*
 * Defines the memory pool of each event class that declares one; evTCSLogData and evTCSLogToFile
 * declare none.
 */
#include "serialisation/TCS/TCSEvents.h"

namespace TCS
{

CMEMORYPOOL_DEFINE(evTCSMonitorSent, 8)
CMEMORYPOOL_DEFINE(evTCSConnectionFailed, 32)
CMEMORYPOOL_DEFINE(evTCSMonitorReceived, 8)
CMEMORYPOOL_DEFINE(evTCSAssertionFailed, 8)
CMEMORYPOOL_DEFINE(evTCSDrain, 60)
CMEMORYPOOL_DEFINE(evTCSLogSnapshot, 8)
CMEMORYPOOL_DEFINE(evTCSInitLogToFileController, 8)
CMEMORYPOOL_DEFINE(evTCSEnd, 2)

} // namespace TCS
