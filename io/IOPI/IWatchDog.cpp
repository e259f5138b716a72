/*
 * Tells by runtime type whether a point is a watchdog, answering null if not.
 */
#include "io/IOPI/IWatchDog.h"

namespace IOPI
{

IWatchDog* IWatchDog::castFrom(IIOPoint* point)
{
    return dynamic_cast<IWatchDog*>(point);
}

} // namespace IOPI
