/*
 * Runs one logic device as a state machine: the request methods only pack their arguments into an
 * event and post it, and the handlers set up in buildStates() do the work later on the device's
 * thread. The device is either passive, with no provider bound, or active, with a counted
 * reference in m_provider. An active device passes a request and its callback on to the provider,
 * while a passive one answers with an error. Requests that alter the catalog are followed by news
 * to the observers. The space queries bypass the queue and run on the caller's thread, which is
 * why the provider pointer has a lock.
 */
#include "persistence/SDD/CDeviceAutomaton.h"

#include "persistence/PCC/CCatalogEntry.h"
#include "persistence/PCC/CCatalogFolder.h"
#include "persistence/PCC/IChildNodeFactory.h"
#include "persistence/SDD/SDDEvents.h"
#include "persistence/SDDI/CNodePropertySet.h"
#include "persistence/SDDI/ILogicDeviceClientCB.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>
#include <utility>

namespace SDD
{

// The name is copied because it outlives the provider: a passive device compares it with the name
// of the next provider offered. The null test keeps the initialiser from using a null provider
// before the assertion in the body is reached.
CDeviceAutomaton::CDeviceAutomaton(SDDI::ILogicDeviceProvider* provider, OMThread* thread,
                                   IStateListener* listener)
    : OMReactive(thread), m_name(provider != nullptr ? provider->getName() : std::string()),
      m_listener(listener)
{
    TCSI_ASSERT(provider != nullptr);
    // The manager owns its automata for the whole run; the framework never deletes them.
    setShouldDelete(false);
    // The order matters: buildStates() asks the bound provider whether it serves, and
    // startBehavior() needs the finished states.
    bind(provider);
    buildStates();
    TCSI_ASSERT(startBehavior());
}

CDeviceAutomaton::~CDeviceAutomaton()
{
    // Events go first, since a request handled after unbind() in the active state would find no
    // provider.
    cancelEvents();
    unbind();
}

void CDeviceAutomaton::buildStates()
{
    OMOrState& alive = root().orState("alive");
    alive.setHistory();
    OMLeafState& passive = alive.leaf("passive");
    OMLeafState& active = alive.leaf("active");
    m_active = &active;

    // Entering alive for the first time asks the provider whether it serves; later entries
    // resume the sub-state through the history.
    if (m_provider->isProvider())
    {
        alive.setDefault(active);
    }
    else
    {
        // A provider that does not serve is given up at once; only its name stays, and the device
        // waits in passive for an evSDDActivate.
        unbind();
        alive.setDefault(passive);
    }

    // Set on alive, so it works in both sub-states. The observer list is touched only by handlers
    // on the device's thread and therefore has no lock.
    alive.on<evSDDregisterObserver>([this, &alive](evSDDregisterObserver& e) {
        TCSI_ASSERT(e.callback != nullptr);
        // Adding a known callback or removing an unknown one changes nothing, yet is answered with
        // success too.
        const auto found = std::find(m_observers.begin(), m_observers.end(), e.callback);
        if (e.add && found == m_observers.end())
            m_observers.push_back(e.callback);
        else if (!e.add && found != m_observers.end())
            m_observers.erase(found);
        e.answered = true;
        e.callback->logicDeviceSuccess();
        // Re-enters alive, where the history leads back to the sub-state it was in: an active
        // device is active again afterwards, not reset to the default.
        transitionTo(alive);
    });

    passive.on<evSDDActivate>([this, &active](evSDDActivate& e) {
        TCSI_ASSERT(m_provider == nullptr);
        TCSI_ASSERT(!e.provider.isNull() && e.provider->getName() == m_name);
        // Bound before the transition, because the active handlers expect a provider. bind() takes
        // a reference of its own, as the event's handle goes with the event.
        bind(e.provider.get());
        transitionTo(active);
        if (m_listener != nullptr)
            m_listener->deviceActivated(*this);
    });
    // A provider registering under the name of an active device is not bound.
    active.on<evSDDActivate>([] {});

    active.on<evSDDPassivate>([this, &passive] {
        // The provider is given up as part of the transition, so passive holds none, as its
        // evSDDActivate handler asserts.
        transitionTo(passive, [this] { unbind(); });
        if (m_listener != nullptr)
            m_listener->devicePassivated(*this);
    });
    // The empty handler makes a repeated passivation harmless to the state, and the listener is
    // not told twice.
    passive.on<evSDDPassivate>([] {});

    // Each request listed here also has a serveActive entry below. A new request event needs both,
    // or it goes unanswered in one of the sub-states.
    answerPassive<evSDDCreateEntry>(passive);
    answerPassive<evSDDCreateFolder>(passive);
    answerPassive<evSDDdeleteEntry>(passive);
    answerPassive<evSDDdeleteFolder>(passive);
    answerPassive<evSDDChangeCatalogEntry>(passive);
    answerPassive<evSDDChangeCatalogFolder>(passive);
    answerPassive<evSDDMakeUniqueName>(passive);
    answerPassive<evSDDOpenCatalog>(passive);
    answerPassive<evSDDOpenCatalogPF>(passive);
    answerPassive<evSDDOpenReader>(passive);
    answerPassive<evSDDOpenWriter>(passive);

    serveActive<evSDDCreateEntry>(
        active, [this](SDDI::ILogicDeviceProvider& p, evSDDCreateEntry& e) {
            // The callback passes to the provider, which from here on owes the answer. The
            // observers are told once the call returns, whatever its outcome, as no result is
            // looked at here.
            p.createEntry(e.name.c_str(), e.properties, e.folder, e.answer.take());
            tellObservers(e.folder);
        });
    serveActive<evSDDCreateFolder>(active,
                                   [this](SDDI::ILogicDeviceProvider& p, evSDDCreateFolder& e) {
                                       p.createFolder(e.name.c_str(), e.parent, e.answer.take());
                                       // The news names the parent, whose children changed, not
                                       // the new folder.
                                       tellObservers(e.parent);
                                   });
    serveActive<evSDDdeleteEntry>(active,
                                  [this](SDDI::ILogicDeviceProvider& p, evSDDdeleteEntry& e) {
                                      p.deleteEntry(e.name.c_str(), e.folder, e.answer.take());
                                      tellObservers(e.folder);
                                  });
    serveActive<evSDDdeleteFolder>(active,
                                   [this](SDDI::ILogicDeviceProvider& p, evSDDdeleteFolder& e) {
                                       p.deleteFolder(e.name.c_str(), e.parent, e.answer.take());
                                       tellObservers(e.parent);
                                   });
    serveActive<evSDDChangeCatalogEntry>(
        active, [this](SDDI::ILogicDeviceProvider& p, evSDDChangeCatalogEntry& e) {
            // Without an entry there is nothing to change; the requester still gets its answer.
            if (e.entry.isNull())
            {
                answerError(e.answer);
                return;
            }
            // Declared before the guard and so destroyed after it: the lock is given back while
            // the parent is still held.
            const SDDI::CFolderHandle parent = e.entry->getParent();
            TCSI_ASSERT(!parent.isNull());
            // The parent's child list stays locked from the provider's change through the
            // observers' news; the change visitors take the lock again on this thread.
            CMutexGuard guard(parent->getChildNodeFactory()->getLock());
            p.changeCatalogEntry(e.entry, e.changes, e.discardData, e.answer.take());
            tellObservers(parent);
        });
    serveActive<evSDDChangeCatalogFolder>(
        active, [this](SDDI::ILogicDeviceProvider& p, evSDDChangeCatalogFolder& e) {
            // Same course as for an entry: a null folder gets an error and no news goes out. A
            // folder without a parent fails the assertion, so a root cannot be changed this way.
            if (e.folder.isNull())
            {
                answerError(e.answer);
                return;
            }
            const SDDI::CFolderHandle parent = e.folder->getParent();
            TCSI_ASSERT(!parent.isNull());
            CMutexGuard guard(parent->getChildNodeFactory()->getLock());
            p.changeCatalogFolder(e.folder, e.changes, e.answer.take());
            tellObservers(parent);
        });
    // From here on the handlers only pass the request to the provider; none of them tells the
    // observers.
    serveActive<evSDDMakeUniqueName>(active,
                                     [](SDDI::ILogicDeviceProvider& p, evSDDMakeUniqueName& e) {
                                         p.makeUniqueName(e.folder, e.answer.take());
                                     });
    serveActive<evSDDOpenCatalog>(active, [](SDDI::ILogicDeviceProvider& p, evSDDOpenCatalog& e) {
        p.openCatalog(e.answer.take());
    });
    serveActive<evSDDOpenCatalogPF>(active,
                                    [](SDDI::ILogicDeviceProvider& p, evSDDOpenCatalogPF& e) {
                                        p.openCatalogPF(e.getFilter(), e.answer.take());
                                    });
    serveActive<evSDDOpenReader>(active, [](SDDI::ILogicDeviceProvider& p, evSDDOpenReader& e) {
        p.openReader(e.entry, e.answer.take());
    });
    serveActive<evSDDOpenWriter>(active, [](SDDI::ILogicDeviceProvider& p, evSDDOpenWriter& e) {
        p.openWriter(e.entry, e.answer.take());
    });
}

template <class E> void CDeviceAutomaton::answerPassive(OMState& passive)
{
    passive.on<E>([](E& e) {
        // peek() leaves the callback in place, so that answerError() can still take it.
        TCSI_ASSERT(e.answer.peek() != nullptr);
        answerError(e.answer);
    });
}

// The callback is taken out of the answer before it is called; an answer without one is passed
// over.
void CDeviceAutomaton::answerError(CSDDAnswer& answer)
{
    if (SDDI::ILogicDeviceClientCB* callback = answer.take())
        callback->logicDeviceError();
}

// The handler keeps its own copy of serve, since the lambdas given in buildStates() are
// temporaries. m_provider is read without the lock because, while the device runs, only handlers
// on this same thread change it.
template <class E, class F> void CDeviceAutomaton::serveActive(OMState& active, F&& serve)
{
    active.on<E>([this, serve = std::forward<F>(serve)](E& e) {
        TCSI_ASSERT(m_provider != nullptr);
        serve(*m_provider, e);
    });
}

// Every request goes through here with a newly allocated event; a refused send counts as a broken
// invariant.
void CDeviceAutomaton::post(OMEvent* event)
{
    TCSI_ASSERT(send(event));
}

// The reference is taken before the pointer becomes visible, so another thread in holdProvider()
// cannot meet an uncounted provider. The old pointer is overwritten without a release, so call
// this only while none is bound.
void CDeviceAutomaton::bind(SDDI::ILogicDeviceProvider* provider)
{
    provider->addRef();
    CMutexGuard guard(m_providerLock);
    m_provider = provider;
}

// Fetching and clearing are one step under the lock, so a reference is released once. A further
// call finds null and does nothing, which lets the destructor run on a passive device.
void CDeviceAutomaton::unbind()
{
    SDDI::ILogicDeviceProvider* old = nullptr;
    {
        CMutexGuard guard(m_providerLock);
        old = std::exchange(m_provider, nullptr);
    }
    // Outside the lock: the last release deletes the provider.
    if (old != nullptr)
        old->release();
}

// The handle is made under the lock, so unbind() on another thread cannot drop the provider
// between reading the pointer and holding it. The handle is null while the device is passive.
SDDI::CProviderHandle CDeviceAutomaton::holdProvider() const
{
    CMutexGuard guard(m_providerLock);
    return SDDI::CProviderHandle(m_provider);
}

bool CDeviceAutomaton::isActive() const
{
    // The null test covers the time before buildStates() has set the pointer.
    return m_active != nullptr && m_active->isActive();
}

void CDeviceAutomaton::tellObservers(const SDDI::CFolderHandle& folder)
{
    // A copy: an observer may ask to be taken off while it is told (that comes as a later event).
    const std::vector<SDDI::ILogicDeviceClientCB*> observers = m_observers;
    // Observers hear the news in the order they registered, on the device's thread, so a slow one
    // delays the requests queued behind.
    for (SDDI::ILogicDeviceClientCB* observer : observers)
        observer->logicDeviceCatalogChanged(folder);
}

// A null entry may be posted: the handler answers it with an error, whereas openReader() and
// openWriter() assert an entry.
void CDeviceAutomaton::changeCatalogEntry(const SDDI::CEntryHandle& entry,
                                          const SDDI::CNodePropertySetHandle& changes,
                                          bool discardData, SDDI::ILogicDeviceClientCB* callback)
{
    post(new evSDDChangeCatalogEntry(entry, changes, discardData, callback));
}

void CDeviceAutomaton::changeCatalogFolder(const SDDI::CFolderHandle& folder,
                                           const SDDI::CNodePropertySetHandle& changes,
                                           SDDI::ILogicDeviceClientCB* callback)
{
    post(new evSDDChangeCatalogFolder(folder, changes, callback));
}

void CDeviceAutomaton::createEntry(const char* name, const SDDI::CNodePropertySetHandle& properties,
                                   const SDDI::CFolderHandle& folder,
                                   SDDI::ILogicDeviceClientCB* callback)
{
    // The event builds a string from the name, which must not be done from null; the caller's
    // buffer is not needed after the post.
    TCSI_ASSERT(name != nullptr);
    post(new evSDDCreateEntry(name, properties, folder, callback));
}

void CDeviceAutomaton::createFolder(const char* name, const SDDI::CFolderHandle& parent,
                                    SDDI::ILogicDeviceClientCB* callback)
{
    TCSI_ASSERT(name != nullptr);
    post(new evSDDCreateFolder(name, parent, callback));
}

void CDeviceAutomaton::deleteEntry(const char* name, const SDDI::CFolderHandle& folder,
                                   SDDI::ILogicDeviceClientCB* callback)
{
    TCSI_ASSERT(name != nullptr);
    post(new evSDDdeleteEntry(name, folder, callback));
}

void CDeviceAutomaton::deleteFolder(const char* name, const SDDI::CFolderHandle& parent,
                                    SDDI::ILogicDeviceClientCB* callback)
{
    TCSI_ASSERT(name != nullptr);
    post(new evSDDdeleteFolder(name, parent, callback));
}

void CDeviceAutomaton::makeUniqueName(const SDDI::CFolderHandle& folder,
                                      SDDI::ILogicDeviceClientCB* callback)
{
    post(new evSDDMakeUniqueName(folder, callback));
}

void CDeviceAutomaton::openCatalog(SDDI::ILogicDeviceClientCB* callback)
{
    // The catalog can reach the requester only through the callback, so here it is required.
    TCSI_ASSERT(callback != nullptr);
    post(new evSDDOpenCatalog(callback));
}

void CDeviceAutomaton::openCatalogPF(PARI::IParameterSet* filter,
                                     SDDI::ILogicDeviceClientCB* callback)
{
    TCSI_ASSERT(filter != nullptr && callback != nullptr);
    post(new evSDDOpenCatalogPF(filter, callback));
}

void CDeviceAutomaton::openReader(const SDDI::CEntryHandle& entry,
                                  SDDI::ILogicDeviceClientCB* callback)
{
    TCSI_ASSERT(!entry.isNull() && callback != nullptr);
    post(new evSDDOpenReader(entry, callback));
}

void CDeviceAutomaton::openWriter(const SDDI::CEntryHandle& entry,
                                  SDDI::ILogicDeviceClientCB* callback)
{
    TCSI_ASSERT(!entry.isNull() && callback != nullptr);
    post(new evSDDOpenWriter(entry, callback));
}

void CDeviceAutomaton::registerObserver(SDDI::ILogicDeviceClientCB* callback)
{
    TCSI_ASSERT(callback != nullptr);
    post(new evSDDregisterObserver(callback, true));
}

// The callback must stay alive until its success answer arrives, because requests queued earlier
// can still send it news.
void CDeviceAutomaton::unregisterObserver(SDDI::ILogicDeviceClientCB* callback)
{
    TCSI_ASSERT(callback != nullptr);
    post(new evSDDregisterObserver(callback, false));
}

// Like the three queries below, answers -1 for a passive device, so 0 remains a real reading. The
// local handle keeps the provider for the length of the call even if the device is passivated
// meanwhile, and the provider may be serving a request on the device's thread at the same time.
float CDeviceAutomaton::getFreeSpace()
{
    const SDDI::CProviderHandle provider = holdProvider();
    return provider.isNull() ? -1.0F : provider->getFreeSpace();
}

float CDeviceAutomaton::getAvailableSpace()
{
    const SDDI::CProviderHandle provider = holdProvider();
    return provider.isNull() ? -1.0F : provider->getAvailableSpace();
}

float CDeviceAutomaton::getTotalSpace()
{
    const SDDI::CProviderHandle provider = holdProvider();
    return provider.isNull() ? -1.0F : provider->getTotalSpace();
}

float CDeviceAutomaton::getCapacity()
{
    const SDDI::CProviderHandle provider = holdProvider();
    return provider.isNull() ? -1.0F : provider->getCapacity();
}

} // namespace SDD
