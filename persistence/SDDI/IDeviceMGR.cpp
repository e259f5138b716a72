#include "persistence/SDDI/IDeviceMGR.h"

#include "serialisation/TCSI/assertionFailed.h"

#include <atomic>

namespace SDDI
{

namespace
{

std::atomic<IDeviceMGR*> s_deviceMGRInstance{nullptr};

} // namespace

IDeviceMGR* IDeviceMGR::getInstance()
{
    return s_deviceMGRInstance.load();
}

void IDeviceMGR::setInstance(IDeviceMGR* manager)
{
    TCSI_ASSERT(manager != nullptr);
    IDeviceMGR* expected = nullptr;
    TCSI_ASSERT(s_deviceMGRInstance.compare_exchange_strong(expected, manager));
}

void IDeviceMGR::deleteInstance()
{
    delete s_deviceMGRInstance.exchange(nullptr);
}

} // namespace SDDI
