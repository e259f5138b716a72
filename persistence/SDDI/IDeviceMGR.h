// The storage device manager: the registry of logic devices, owner of the "SDD" thread. Providers
// register under their names; clients look devices up by name, ask for the available ones and
// subscribe to news of devices becoming active or passive. Each operation queues one event to
// the "SDD" thread and returns at once; answers come through the client's callback on that
// thread, in posting order with everything else the thread does. One instance per process,
// reached through getInstance; made at start-up before the subsystem managers and deleted at
// the very end. Callbacks and providers must not be null.
#pragma once

#include "runtime/THMI/IThreadOwner.h"

namespace SDDI
{

class IDeviceNotificationCB;
class ILogicDeviceProvider;

class IDeviceMGR : public THMI::IThreadOwner
{
public:
    static constexpr const char* NAME = "SDD";

    const char* getName() const override { return NAME; }

    // Answered with deviceNotificationReceiveDevice: the device of that name (also a passive
    // one), or null. The name is copied; null is a broken invariant.
    virtual void getDeviceByName(const char* name, IDeviceNotificationCB* callback) = 0;
    // Answered with deviceNotificationReceiveKnownDevices: the active devices.
    virtual void getKnownDevices(IDeviceNotificationCB* callback) = 0;
    // The provider serves the device of its name; the caller keeps a reference on it until it
    // has unregistered it.
    virtual void registerDevice(ILogicDeviceProvider* provider) = 0;
    // Subscribes to activations and passivations; answered at once with the active devices.
    virtual void registerNotificationCB(IDeviceNotificationCB* callback) = 0;
    virtual void unregisterDevice(ILogicDeviceProvider* provider) = 0;
    // Answered with deviceNotificationUnregistered; the callback may go after that answer.
    virtual void unregisterNotificationCB(IDeviceNotificationCB* callback) = 0;

    // The registered manager, or null.
    static IDeviceMGR* getInstance();
    // A null manager, or a second one, is a broken invariant.
    static void setInstance(IDeviceMGR* manager);
    // Deletes the registered manager, if any, and forgets it.
    static void deleteInstance();
};

} // namespace SDDI
