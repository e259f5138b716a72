/*
 * Casts a point to a digital input by run-time type; the default unsupportedOperation does nothing
 * but report a broken invariant.
 */
#include "io/IOPI/IDigitalInput.h"

#include "serialisation/TCSI/assertionFailed.h"

namespace IOPI
{

IDigitalInput* IDigitalInput::castFrom(IIOPoint* point)
{
    return dynamic_cast<IDigitalInput*>(point);
}

bool IDigitalInput::unsupportedOperation(int32_t)
{
    TCSI_FAIL("digital input: unsupported operation");
}

} // namespace IOPI
