/*
 * Narrows a point to an analog input by its runtime type; null if it is none.
 */
#include "io/IOPI/IAnalogInput.h"

namespace IOPI
{

IAnalogInput* IAnalogInput::castFrom(IIOPoint* point)
{
    return dynamic_cast<IAnalogInput*>(point);
}

} // namespace IOPI
