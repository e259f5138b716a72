// The registry of logic devices: a statechart on the "SDD" thread that keeps one device
// automaton per device name ever registered (never removed while the manager lives) and the
// notification callbacks of the clients. Registrations, look-ups and subscriptions arrive as
// events and are handled in posting order in the one state living; the automata share the
// thread and its queue. Activations and passivations are announced to the callbacks once the
// automaton has changed its state, and only when it did change.
#pragma once

#include "persistence/SDD/CDeviceAutomaton.h"
#include "platform/oxf/OMReactive.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace SDDI
{
class CLogicDeviceList;
class IDeviceNotificationCB;
} // namespace SDDI

namespace SDD
{

class CDeviceRegistration : public OMReactive, private CDeviceAutomaton::IStateListener
{
public:
    explicit CDeviceRegistration(OMThread* thread);
    // Drops the queued events of the registry and of every automaton (answering them) and
    // deletes the automata, which release their providers.
    ~CDeviceRegistration() override;

    // Queues an event; a refusal (full queue) is a broken invariant.
    void post(OMEvent* event);

    // On the "SDD" thread (or while it is idle).
    const std::vector<std::unique_ptr<CDeviceAutomaton>>& getDevices() const { return m_devices; }
    std::size_t getNotificationCBCount() const { return m_callbacks.size(); }

private:
    void buildStates();
    CDeviceAutomaton* findDevice(const std::string& name) const;
    void registerDevice(SDDI::ILogicDeviceProvider* provider, bool doRegister);
    SDDI::CLogicDeviceList* makeKnownDeviceList() const;
    void deviceActivated(CDeviceAutomaton& device) override;
    void devicePassivated(CDeviceAutomaton& device) override;

    std::vector<std::unique_ptr<CDeviceAutomaton>> m_devices;
    std::vector<SDDI::IDeviceNotificationCB*> m_callbacks;
};

} // namespace SDD
