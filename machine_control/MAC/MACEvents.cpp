/*
 * Gives each event class that declares a memory pool in the header its one definition; the event
 * structs there declare none and need no line here.
 */
#include "machine_control/MAC/MACEvents.h"

#include "serialisation/TCSI/assertionFailed.h"

namespace MAC
{

CMEMORYPOOL_DEFINE(evMACEnterPreviousRunMode, 8)
CMEMORYPOOL_DEFINE(evMACRestrictionNotSet, 8)
CMEMORYPOOL_DEFINE(evMACEmbroideryNotOk, 8)
CMEMORYPOOL_DEFINE(evMACDeInit, 8)
CMEMORYPOOL_DEFINE(evMACProductionTest, 8)
CMEMORYPOOL_DEFINE(evMACVirtualFunctionCalled, 8)
CMEMORYPOOL_DEFINE(evMACAutomaticUpdate, 8)
CMEMORYPOOL_DEFINE(evMACMotorStart, 8)
CMEMORYPOOL_DEFINE(evMACMotorStop, 8)

} // namespace MAC
