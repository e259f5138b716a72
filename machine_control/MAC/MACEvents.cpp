#include "machine_control/MAC/MACEvents.h"

#include "serialisation/TCSI/assertionFailed.h"

namespace MAC
{

CMEMORYPOOL_DEFINE(evMACEnterPreviousRunMode, 8)
CMEMORYPOOL_DEFINE(evMACRestrictionNotSet, 8)

} // namespace MAC
