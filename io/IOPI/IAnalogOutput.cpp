/*
 * Narrows a point to an analog output by its runtime type; null if it is none.
 */
#include "io/IOPI/IAnalogOutput.h"

namespace IOPI
{

IAnalogOutput* IAnalogOutput::castFrom(IIOPoint* point)
{
    return dynamic_cast<IAnalogOutput*>(point);
}

} // namespace IOPI
