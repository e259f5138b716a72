/*
 * Converts a point to the machine position interface by run-time type, else gives null.
 */
#include "io/IOPI/IMachinePosition.h"

namespace IOPI
{

IMachinePosition* IMachinePosition::castFrom(IIOPoint* point)
{
    return dynamic_cast<IMachinePosition*>(point);
}

} // namespace IOPI
