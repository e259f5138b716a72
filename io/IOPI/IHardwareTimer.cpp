/*
 * Converts a point to a hardware timer by its run-time type, else gives null.
 */
#include "io/IOPI/IHardwareTimer.h"

namespace IOPI
{

IHardwareTimer* IHardwareTimer::castFrom(IIOPoint* point)
{
    return dynamic_cast<IHardwareTimer*>(point);
}

} // namespace IOPI
