/*
 * Converts a point to an IIC device by its run-time type, else gives null.
 */
#include "io/IOPI/IIicDevice.h"

namespace IOPI
{

IIicDevice* IIicDevice::castFrom(IIOPoint* point)
{
    return dynamic_cast<IIicDevice*>(point);
}

} // namespace IOPI
