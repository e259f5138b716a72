#include "persistence/SDD/CDeviceRegistration.h"

#include "persistence/SDD/SDDEvents.h"
#include "persistence/SDDI/CLogicDeviceList.h"
#include "persistence/SDDI/IDeviceNotificationCB.h"
#include "persistence/SDDI/ILogicDeviceProvider.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>

namespace SDD
{

CDeviceRegistration::CDeviceRegistration(OMThread* thread) : OMReactive(thread)
{
    setShouldDelete(false);
    buildStates();
}

CDeviceRegistration::~CDeviceRegistration()
{
    cancelEvents();
    for (auto& device : m_devices)
        device->cancelEvents();
    m_devices.clear();
}

void CDeviceRegistration::buildStates()
{
    root().onEntry([this] {
        for (auto& device : m_devices)
            device->startBehavior();
    });
    OMLeafState& living = root().leaf("living");

    living.on<evSDDRegisterDevice>(
        living, [this](evSDDRegisterDevice& e) { registerDevice(e.provider.get(), e.doRegister); });
    living.on<evSDDgetDeviceByName>(living, [this](evSDDgetDeviceByName& e) {
        CDeviceAutomaton* device = findDevice(e.name);
        e.callback.take()->deviceNotificationReceiveDevice(device);
    });
    living.on<evSDDgetKnownDevices>(living, [this](evSDDgetKnownDevices& e) {
        e.callback.take()->deviceNotificationReceiveKnownDevices(makeKnownDeviceList());
    });
    living.on<evSDDregisterNotificationCB>(living, [this](evSDDregisterNotificationCB& e) {
        SDDI::IDeviceNotificationCB* callback = e.callback.take();
        if (std::find(m_callbacks.begin(), m_callbacks.end(), callback) == m_callbacks.end())
            m_callbacks.push_back(callback);
        callback->deviceNotificationReceiveKnownDevices(makeKnownDeviceList());
    });
    living.on<evSDDunregisterNotificationCB>(living, [this](evSDDunregisterNotificationCB& e) {
        SDDI::IDeviceNotificationCB* callback = e.callback.take();
        const auto found = std::find(m_callbacks.begin(), m_callbacks.end(), callback);
        if (found != m_callbacks.end())
            m_callbacks.erase(found);
        // From here on the manager calls nothing on it: the client may let it go.
        callback->deviceNotificationUnregistered();
    });
}

void CDeviceRegistration::post(OMEvent* event)
{
    TCSI_ASSERT(send(event));
}

CDeviceAutomaton* CDeviceRegistration::findDevice(const std::string& name) const
{
    for (const auto& device : m_devices)
    {
        if (device->getName() == name)
            return device.get();
    }
    return nullptr;
}

void CDeviceRegistration::registerDevice(SDDI::ILogicDeviceProvider* provider, bool doRegister)
{
    TCSI_ASSERT(provider != nullptr);
    CDeviceAutomaton* device = findDevice(provider->getName());
    if (doRegister)
    {
        if (device == nullptr)
        {
            IStateListener* listener = this;
            m_devices.push_back(
                std::make_unique<CDeviceAutomaton>(provider, getThread(), listener));
            // A new automaton decides at once; it is announced only when it came up active.
            if (m_devices.back()->isActive())
                deviceActivated(*m_devices.back());
        }
        else if (provider->isProvider())
        {
            // The automaton announces the activation once it has handled this event.
            device->post(new evSDDActivate(provider));
        }
    }
    else if (device != nullptr)
    {
        device->post(new evSDDPassivate(provider));
    }
}

SDDI::CLogicDeviceList* CDeviceRegistration::makeKnownDeviceList() const
{
    auto* devices = new SDDI::CLogicDeviceList::Sequence();
    for (const auto& device : m_devices)
    {
        if (device->isActive())
            devices->push_back(device.get());
    }
    return new SDDI::CLogicDeviceList(devices);
}

void CDeviceRegistration::deviceActivated(CDeviceAutomaton& device)
{
    const std::vector<SDDI::IDeviceNotificationCB*> callbacks = m_callbacks;
    for (SDDI::IDeviceNotificationCB* callback : callbacks)
        callback->deviceNotificationOnActivated(&device);
}

void CDeviceRegistration::devicePassivated(CDeviceAutomaton& device)
{
    const std::vector<SDDI::IDeviceNotificationCB*> callbacks = m_callbacks;
    for (SDDI::IDeviceNotificationCB* callback : callbacks)
        callback->deviceNotificationOnPassivated(&device);
}

} // namespace SDD
