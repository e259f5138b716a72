/*
 * Supplies defaults for the requests that a provider need not implement itself.
 */
#include "persistence/SDDI/ILogicDeviceRequest.h"

#include "persistence/SDDI/ILogicDeviceClientCB.h"

namespace SDDI
{

void ILogicDeviceRequest::changeCatalogFolder(const CFolderHandle&, const CNodePropertySetHandle&,
                                              ILogicDeviceClientCB* callback)
{
    if (callback != nullptr)
        callback->logicDeviceError();
}

float ILogicDeviceRequest::getAvailableSpace()
{
    // With 1000000 bytes free this gives 700000; with 200000, or -1 from a device without a
    // provider, the answer is -1.
    const float available = getFreeSpace() - SPACE_RESERVE;
    return available < 0.0F ? -1.0F : available;
}

float ILogicDeviceRequest::getCapacity()
{
    return getTotalSpace();
}

} // namespace SDDI
