/*
 * Casts a point to a stepper and supplies the default setEndCondition, which accepts only eNoEdge
 * and ignores the sensor.
 */
#include "io/IOPI/IStepper.h"

#include "serialisation/TCSI/assertionFailed.h"

namespace IOPI
{

IStepper* IStepper::castFrom(IIOPoint* point)
{
    return dynamic_cast<IStepper*>(point);
}

void IStepper::setEndCondition(int edge, IDigitalInput*)
{
    TCSI_ASSERT_TEXT(edge == eNoEdge, "stepper without end conditions asked for an edge");
}

} // namespace IOPI
