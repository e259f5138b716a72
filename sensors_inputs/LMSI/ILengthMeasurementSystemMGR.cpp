/*
 * Keeps the one registered length measurement manager in a file-local holder; registration, lookup
 * and the destructor's removal all go through it.
 */
#include "sensors_inputs/LMSI/ILengthMeasurementSystemMGR.h"

#include "runtime/SYMI/TManagerInstance.h"

namespace LMSI
{

namespace
{
SYMI::TManagerInstance<ILengthMeasurementSystemMGR> s_instance;
}

ILengthMeasurementSystemMGR::~ILengthMeasurementSystemMGR()
{
    s_instance.forget(this);
}

void ILengthMeasurementSystemMGR::setInstance(ILengthMeasurementSystemMGR* manager)
{
    s_instance.set(manager);
}

ILengthMeasurementSystemMGR* ILengthMeasurementSystemMGR::getInstance()
{
    return s_instance.get();
}

} // namespace LMSI
