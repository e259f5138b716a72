/*
 * Finds by run-time type whether a point is an extended stepper; a plain stepper gives null.
 */
#include "io/IOPI/IExtendedStepper.h"

namespace IOPI
{

IExtendedStepper* IExtendedStepper::castFrom(IIOPoint* point)
{
    return dynamic_cast<IExtendedStepper*>(point);
}

} // namespace IOPI
