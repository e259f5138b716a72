// The storage device manager: owner of the "SDD" thread (priority 22, default stack) and of the
// registration statechart that runs on it with every device automaton. Made by the start-up
// sequence before the subsystem managers and deleted at the very end; it is not one of the
// managers the system manager boots. Its operations only queue events to the "SDD" thread.
#pragma once

#include "persistence/SDDI/IDeviceMGR.h"

#include <memory>

namespace SDD
{

class CDeviceRegistration;

class CDeviceMGR : public SDDI::IDeviceMGR
{
public:
    static constexpr unsigned PRIORITY = 22;

    // The start-up sequence's entry: makes the manager and registers it as the instance.
    static void create();

    // Takes its thread from the thread manager, makes the registration statechart on it and
    // starts it.
    CDeviceMGR();
    // Drops the queued requests (answering them), deletes the registration with every device
    // automaton and leaves the thread. Notification callbacks are not told.
    ~CDeviceMGR() override;

    unsigned getPriority() const override { return PRIORITY; }

    void getDeviceByName(const char* name, SDDI::IDeviceNotificationCB* callback) override;
    void getKnownDevices(SDDI::IDeviceNotificationCB* callback) override;
    void registerDevice(SDDI::ILogicDeviceProvider* provider) override;
    void registerNotificationCB(SDDI::IDeviceNotificationCB* callback) override;
    void unregisterDevice(SDDI::ILogicDeviceProvider* provider) override;
    void unregisterNotificationCB(SDDI::IDeviceNotificationCB* callback) override;

    CDeviceRegistration& getRegistration() const { return *m_registration; }

private:
    std::unique_ptr<CDeviceRegistration> m_registration;
};

} // namespace SDD
