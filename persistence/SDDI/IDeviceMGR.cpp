#include "persistence/SDDI/IDeviceMGR.h"

#include "runtime/SYMI/TManagerInstance.h"

namespace SDDI
{

namespace
{

// Made before the subsystem managers and not booted by the system manager.
SYMI::TManagerInstance<IDeviceMGR, SYMI::eNotBooted> s_deviceMGRInstance;

} // namespace

IDeviceMGR* IDeviceMGR::getInstance()
{
    return s_deviceMGRInstance.find();
}

void IDeviceMGR::setInstance(IDeviceMGR* manager)
{
    s_deviceMGRInstance.set(manager);
}

void IDeviceMGR::deleteInstance()
{
    delete s_deviceMGRInstance.release();
}

} // namespace SDDI
