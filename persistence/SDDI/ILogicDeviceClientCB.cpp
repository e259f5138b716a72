/*
 * Lets requesters that never ask for an entry leave that answer out.
 */
#include "persistence/SDDI/ILogicDeviceClientCB.h"

namespace SDDI
{

void ILogicDeviceClientCB::logicDeviceReceiveEntry(const CEntryHandle&) {}

} // namespace SDDI
