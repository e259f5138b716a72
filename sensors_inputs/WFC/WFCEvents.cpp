/*
 * Defines the storage behind the CMEMORYPOOL_DECLARE line of each event class, eight blocks
 * apiece; an event class added to the header needs its line here too.
 */
#include "sensors_inputs/WFC/WFCEvents.h"

namespace WFC
{

CMEMORYPOOL_DEFINE(evWFCPrepareTerminate, 8)
CMEMORYPOOL_DEFINE(evWFCChannelConnected, 8)
CMEMORYPOOL_DEFINE(evWFCChannelDisconnected, 8)
CMEMORYPOOL_DEFINE(evWFCReaderDone, 8)
CMEMORYPOOL_DEFINE(evWFCCommandExecuted, 8)
CMEMORYPOOL_DEFINE(evWFCChannelSent, 8)
CMEMORYPOOL_DEFINE(evWFCChannelWrite, 8)
CMEMORYPOOL_DEFINE(evWFCResetChannel, 8)
CMEMORYPOOL_DEFINE(evWFCDataReceived, 8)
CMEMORYPOOL_DEFINE(evWFCReadData, 8)
CMEMORYPOOL_DEFINE(evWFCCommandExecutionFailed, 8)
CMEMORYPOOL_DEFINE(evWFCExecuteCommand, 8)

} // namespace WFC
