// A logic device as clients see it: one named storage place, the same object for the whole run
// whether a provider currently serves it or not. Get it from the storage device manager. Every
// request is queued to the "SDD" thread and answered there exactly once through its callback;
// a device without a provider answers with logicDeviceError. The space queries answer at once
// (-1 without a provider). Observers hear logicDeviceCatalogChanged after each request that
// changed a folder of the device, on the "SDD" thread.
#pragma once

#include "persistence/SDDI/ILogicDeviceRequest.h"

namespace SDDI
{

class ILogicDevice : public ILogicDeviceRequest
{
public:
    // Both are answered with logicDeviceSuccess on the callback, also when the list did not
    // change; after the answer to unregisterObserver the observer is told nothing more.
    virtual void registerObserver(ILogicDeviceClientCB* callback) = 0;
    virtual void unregisterObserver(ILogicDeviceClientCB* callback) = 0;
};

} // namespace SDDI
