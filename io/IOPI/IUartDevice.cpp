/*
 * Finds the serial-port interface of a point through a runtime cast; a null or different point
 * yields null.
 */
#include "io/IOPI/IUartDevice.h"

namespace IOPI
{

IUartDevice* IUartDevice::castFrom(IIOPoint* point)
{
    return dynamic_cast<IUartDevice*>(point);
}

} // namespace IOPI
