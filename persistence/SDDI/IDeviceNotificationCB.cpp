/*
 * Lets clients that need no acknowledgement of their unregistration leave that operation out.
 */
#include "persistence/SDDI/IDeviceNotificationCB.h"

namespace SDDI
{

void IDeviceNotificationCB::deviceNotificationUnregistered() {}

} // namespace SDDI
