// The logic device behind one device name, for the whole run: a statechart on the storage device
// manager's "SDD" thread. While it holds a provider it is active and hands every request to it,
// then tells its observers which folder the request changed; while it holds none it is passive
// and answers every request with logicDeviceError. Clients keep the same object whether
// providers come and go.
//
//     ROOT
//       alive (shallow history)    registerObserver: observer list, logicDeviceSuccess, re-enter
//         passive   -- evSDDActivate (bind the provider) --> active
//         active    -- evSDDPassivate (release the provider) --> passive
//
// Requests may be posted from any thread; everything else runs on the "SDD" thread. The space
// queries run on the caller's thread: they take a counted reference on the bound provider under
// a short lock, so a passivation on the "SDD" thread cannot free it under them.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMutex.h"
#include "persistence/SDDI/ILogicDevice.h"
#include "persistence/SDDI/ILogicDeviceProvider.h"
#include "platform/oxf/OMReactive.h"

#include <cstddef>
#include <string>
#include <vector>

namespace SDD
{

class CSDDAnswer;

class CDeviceAutomaton : public OMReactive, public SDDI::ILogicDevice
{
public:
    // Told on the "SDD" thread once the automaton has become active or passive.
    class IStateListener
    {
    public:
        virtual ~IStateListener() = default;
        virtual void deviceActivated(CDeviceAutomaton& device) = 0;
        virtual void devicePassivated(CDeviceAutomaton& device) = 0;
    };

    // Takes the provider's name and a reference on it and starts at once, on the manager's
    // thread: active when the provider answers isProvider, passive (provider released) otherwise.
    CDeviceAutomaton(SDDI::ILogicDeviceProvider* provider, OMThread* thread,
                     IStateListener* listener = nullptr);
    // Drops the queued events (answering them) and releases a bound provider.
    ~CDeviceAutomaton() override;

    void changeCatalogEntry(const SDDI::CEntryHandle& entry,
                            const SDDI::CNodePropertySetHandle& changes, bool discardData,
                            SDDI::ILogicDeviceClientCB* callback) override;
    void changeCatalogFolder(const SDDI::CFolderHandle& folder,
                             const SDDI::CNodePropertySetHandle& changes,
                             SDDI::ILogicDeviceClientCB* callback) override;
    void createEntry(const char* name, const SDDI::CNodePropertySetHandle& properties,
                     const SDDI::CFolderHandle& folder,
                     SDDI::ILogicDeviceClientCB* callback) override;
    void createFolder(const char* name, const SDDI::CFolderHandle& parent,
                      SDDI::ILogicDeviceClientCB* callback) override;
    void deleteEntry(const char* name, const SDDI::CFolderHandle& folder,
                     SDDI::ILogicDeviceClientCB* callback) override;
    void deleteFolder(const char* name, const SDDI::CFolderHandle& parent,
                      SDDI::ILogicDeviceClientCB* callback) override;
    float getFreeSpace() override;
    float getAvailableSpace() override;
    const std::string& getName() const override { return m_name; }
    float getTotalSpace() override;
    float getCapacity() override;
    void makeUniqueName(const SDDI::CFolderHandle& folder,
                        SDDI::ILogicDeviceClientCB* callback) override;
    void openCatalog(SDDI::ILogicDeviceClientCB* callback) override;
    void openCatalogPF(PARI::IParameterSet* filter, SDDI::ILogicDeviceClientCB* callback) override;
    void openReader(const SDDI::CEntryHandle& entry, SDDI::ILogicDeviceClientCB* callback) override;
    void openWriter(const SDDI::CEntryHandle& entry, SDDI::ILogicDeviceClientCB* callback) override;
    void registerObserver(SDDI::ILogicDeviceClientCB* callback) override;
    void unregisterObserver(SDDI::ILogicDeviceClientCB* callback) override;

    // Queues an event for the automaton (the manager's activations and passivations); a
    // refusal (full queue) is a broken invariant.
    void post(OMEvent* event);

    // On the "SDD" thread (or while it is idle).
    bool isActive() const;
    std::size_t getObserverCount() const { return m_observers.size(); }
    // The bound provider with a reference held for the caller; empty while passive.
    SDDI::CProviderHandle holdProvider() const;

private:
    void buildStates();
    void bind(SDDI::ILogicDeviceProvider* provider);
    void unbind();
    void tellObservers(const SDDI::CFolderHandle& folder);
    template <class E> void answerPassive(OMState& passive);
    template <class E, class F> void serveActive(OMState& active, F&& serve);
    static void answerError(CSDDAnswer& answer);

    const std::string m_name;
    SDDI::ILogicDeviceProvider* m_provider = nullptr;
    std::vector<SDDI::ILogicDeviceClientCB*> m_observers;
    mutable CMutex m_providerLock;
    IStateListener* m_listener;
    OMState* m_active = nullptr;
};

} // namespace SDD
