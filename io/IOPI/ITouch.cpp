/*
 * Narrows a point to a touch panel by its runtime type, giving null for a null point or another
 * kind.
 */
#include "io/IOPI/ITouch.h"

namespace IOPI
{

ITouch* ITouch::castFrom(IIOPoint* point)
{
    return dynamic_cast<ITouch*>(point);
}

} // namespace IOPI
