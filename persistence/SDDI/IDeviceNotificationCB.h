// The client's side of the storage device manager: answers to its look-ups and the news of
// devices coming and going, all called on the "SDD" thread. Not owned by the manager: a client
// keeps its callback alive until its answers have come and, once registered, until
// deviceNotificationUnregistered has acknowledged its unregistration.
#pragma once

namespace SDDI
{

class CLogicDeviceList;
class ILogicDevice;

class IDeviceNotificationCB
{
public:
    virtual ~IDeviceNotificationCB() = default;

    // The available devices; the receiver owns the list and deletes it (on any thread). The
    // answer to getKnownDevices, and to each registerNotificationCB.
    virtual void deviceNotificationReceiveKnownDevices(CLogicDeviceList* devices) = 0;
    // The device has become active: a provider serves it from now on.
    virtual void deviceNotificationOnActivated(ILogicDevice* device) = 0;
    // The device has become passive: its requests are answered with errors until it is
    // activated again.
    virtual void deviceNotificationOnPassivated(ILogicDevice* device) = 0;
    // The answer to getDeviceByName: the device, or null when no device of that name is known.
    virtual void deviceNotificationReceiveDevice(ILogicDevice* device) = 0;
    // The answer to unregisterNotificationCB, given once the callback is off the list (also when
    // it was not on it): the manager calls nothing on it any more.
    virtual void deviceNotificationUnregistered();
};

} // namespace SDDI
