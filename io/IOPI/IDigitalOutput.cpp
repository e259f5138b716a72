/*
 * Converts a point to a digital output by its run-time type, giving null otherwise.
 */
#include "io/IOPI/IDigitalOutput.h"

namespace IOPI
{

IDigitalOutput* IDigitalOutput::castFrom(IIOPoint* point)
{
    return dynamic_cast<IDigitalOutput*>(point);
}

} // namespace IOPI
