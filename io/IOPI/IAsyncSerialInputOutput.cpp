/*
 * Narrows a point to a serial line by its runtime type; null if it is none.
 */
#include "io/IOPI/IAsyncSerialInputOutput.h"

namespace IOPI
{

IAsyncSerialInputOutput* IAsyncSerialInputOutput::castFrom(IIOPoint* point)
{
    return dynamic_cast<IAsyncSerialInputOutput*>(point);
}

} // namespace IOPI
