// The storage device requests (ids 201 to 228): each carries one call of the storage device
// manager or of a logic device to the "SDD" thread. Names are copied; handles hold their
// references until the event is destroyed, and so does a provider, which its creator may drop
// as soon as it has asked for its unregistration; callbacks are plain pointers, not owned. Every
// class comes from a fixed pool of its own, named after the class.
//
// A request that is never handled (dropped when the manager goes) is answered as it is
// destroyed: a device request with logicDeviceError, a look-up with no device, an unregistration
// with its acknowledgement, so no requester waits for ever.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMemoryPool.h"
#include "persistence/SDDI/ILogicDeviceProvider.h"
#include "persistence/SDDI/SDDIHandles.h"
#include "platform/oxf/OMEvent.h"

#include <cstdint>
#include <string>

namespace PARI
{
class IParameterSet;
}

namespace SDDI
{
class IDeviceNotificationCB;
class ILogicDeviceClientCB;
} // namespace SDDI

namespace SDD
{

// The client callback of a device request, answered exactly once: by whoever takes it, or with
// logicDeviceError when the event goes unhandled.
class CSDDAnswer
{
public:
    CSDDAnswer() = default;
    explicit CSDDAnswer(SDDI::ILogicDeviceClientCB* callback) : m_callback(callback) {}
    ~CSDDAnswer();
    CSDDAnswer(const CSDDAnswer&) = delete;
    CSDDAnswer& operator=(const CSDDAnswer&) = delete;

    SDDI::ILogicDeviceClientCB* peek() const { return m_callback; }
    // Hands the duty to answer on (to a provider, or to the handler that answers itself).
    SDDI::ILogicDeviceClientCB* take();

private:
    SDDI::ILogicDeviceClientCB* m_callback = nullptr;
    bool m_taken = false;
};

// The notification callback of a manager request; what an unhandled event answers depends on
// the request (see each event's destructor).
class CSDDNotification
{
public:
    CSDDNotification() = default;
    explicit CSDDNotification(SDDI::IDeviceNotificationCB* callback) : m_callback(callback) {}
    CSDDNotification(const CSDDNotification&) = delete;
    CSDDNotification& operator=(const CSDDNotification&) = delete;

    SDDI::IDeviceNotificationCB* peek() const { return m_callback; }
    SDDI::IDeviceNotificationCB* take();
    // The callback when nobody took it.
    SDDI::IDeviceNotificationCB* untaken() const { return m_taken ? nullptr : m_callback; }

private:
    SDDI::IDeviceNotificationCB* m_callback = nullptr;
    bool m_taken = false;
};

struct evSDDgetKnownDevices : OMEventOf<201>
{
    CMEMORYPOOL_DECLARE(evSDDgetKnownDevices)
    evSDDgetKnownDevices() = default;
    explicit evSDDgetKnownDevices(SDDI::IDeviceNotificationCB* cb) : callback(cb) {}
    ~evSDDgetKnownDevices() override;
    CSDDNotification callback;
};

struct evSDDregisterNotificationCB : OMEventOf<202>
{
    CMEMORYPOOL_DECLARE(evSDDregisterNotificationCB)
    evSDDregisterNotificationCB() = default;
    explicit evSDDregisterNotificationCB(SDDI::IDeviceNotificationCB* cb) : callback(cb) {}
    ~evSDDregisterNotificationCB() override;
    CSDDNotification callback;
};

struct evSDDunregisterNotificationCB : OMEventOf<203>
{
    CMEMORYPOOL_DECLARE(evSDDunregisterNotificationCB)
    evSDDunregisterNotificationCB() = default;
    explicit evSDDunregisterNotificationCB(SDDI::IDeviceNotificationCB* cb) : callback(cb) {}
    ~evSDDunregisterNotificationCB() override;
    CSDDNotification callback;
};

struct evSDDActivate : OMEventOf<204>
{
    CMEMORYPOOL_DECLARE(evSDDActivate)
    evSDDActivate() = default;
    explicit evSDDActivate(SDDI::ILogicDeviceProvider* p) : provider(p) {}
    SDDI::CProviderHandle provider;
};

struct evSDDCreateFolder : OMEventOf<205>
{
    CMEMORYPOOL_DECLARE(evSDDCreateFolder)
    evSDDCreateFolder() = default;
    evSDDCreateFolder(const char* n, const SDDI::CFolderHandle& f, SDDI::ILogicDeviceClientCB* cb);
    ~evSDDCreateFolder() override;
    std::string name;
    SDDI::CFolderHandle parent;
    CSDDAnswer answer;
};

struct evSDDOpenCatalog : OMEventOf<206>
{
    CMEMORYPOOL_DECLARE(evSDDOpenCatalog)
    evSDDOpenCatalog() = default;
    explicit evSDDOpenCatalog(SDDI::ILogicDeviceClientCB* cb) : answer(cb) {}
    CSDDAnswer answer;
};

// The filter is read on the "SDD" thread, long after the caller may have dropped its set: the
// event carries a counted copy that shares the filter's (counted) parameters.
struct evSDDOpenCatalogPF : OMEventOf<207>
{
    CMEMORYPOOL_DECLARE(evSDDOpenCatalogPF)
    evSDDOpenCatalogPF() = default;
    evSDDOpenCatalogPF(PARI::IParameterSet* f, SDDI::ILogicDeviceClientCB* cb);
    ~evSDDOpenCatalogPF() override;
    // The filter as the provider is given it.
    PARI::IParameterSet* getFilter() const;
    SDDI::CNodePropertySetHandle filter;
    CSDDAnswer answer;
};

struct evSDDOpenReader : OMEventOf<208>
{
    CMEMORYPOOL_DECLARE(evSDDOpenReader)
    evSDDOpenReader() = default;
    evSDDOpenReader(const SDDI::CEntryHandle& e, SDDI::ILogicDeviceClientCB* cb);
    ~evSDDOpenReader() override;
    SDDI::CEntryHandle entry;
    CSDDAnswer answer;
};

struct evSDDOpenWriter : OMEventOf<209>
{
    CMEMORYPOOL_DECLARE(evSDDOpenWriter)
    evSDDOpenWriter() = default;
    evSDDOpenWriter(const SDDI::CEntryHandle& e, SDDI::ILogicDeviceClientCB* cb);
    ~evSDDOpenWriter() override;
    SDDI::CEntryHandle entry;
    CSDDAnswer answer;
};

struct evSDDPassivate : OMEventOf<210>
{
    CMEMORYPOOL_DECLARE(evSDDPassivate)
    evSDDPassivate() = default;
    explicit evSDDPassivate(SDDI::ILogicDeviceProvider* p) : provider(p) {}
    SDDI::CProviderHandle provider;
};

// An unhandled (un)registration is still answered with logicDeviceSuccess: the observer is
// not on the list either way.
struct evSDDregisterObserver : OMEventOf<211>
{
    CMEMORYPOOL_DECLARE(evSDDregisterObserver)
    evSDDregisterObserver() = default;
    evSDDregisterObserver(SDDI::ILogicDeviceClientCB* cb, bool a) : callback(cb), add(a) {}
    ~evSDDregisterObserver() override;
    SDDI::ILogicDeviceClientCB* callback = nullptr;
    bool add = true;
    bool answered = false;
};

struct evSDDgetDeviceByName : OMEventOf<212>
{
    CMEMORYPOOL_DECLARE(evSDDgetDeviceByName)
    evSDDgetDeviceByName() = default;
    evSDDgetDeviceByName(const char* n, SDDI::IDeviceNotificationCB* cb) : name(n), callback(cb) {}
    ~evSDDgetDeviceByName() override;
    std::string name;
    CSDDNotification callback;
};

struct evSDDRegisterDevice : OMEventOf<213>
{
    CMEMORYPOOL_DECLARE(evSDDRegisterDevice)
    evSDDRegisterDevice() = default;
    evSDDRegisterDevice(SDDI::ILogicDeviceProvider* p, bool r) : provider(p), doRegister(r) {}
    SDDI::CProviderHandle provider;
    bool doRegister = true;
};

struct evSDDCreateEntry : OMEventOf<214>
{
    CMEMORYPOOL_DECLARE(evSDDCreateEntry)
    evSDDCreateEntry() = default;
    evSDDCreateEntry(const char* n, const SDDI::CNodePropertySetHandle& p,
                     const SDDI::CFolderHandle& f, SDDI::ILogicDeviceClientCB* cb);
    ~evSDDCreateEntry() override;
    std::string name;
    SDDI::CNodePropertySetHandle properties;
    SDDI::CFolderHandle folder;
    CSDDAnswer answer;
};

struct evSDDdeleteFolder : OMEventOf<215>
{
    CMEMORYPOOL_DECLARE(evSDDdeleteFolder)
    evSDDdeleteFolder() = default;
    evSDDdeleteFolder(const char* n, const SDDI::CFolderHandle& f, SDDI::ILogicDeviceClientCB* cb);
    ~evSDDdeleteFolder() override;
    std::string name;
    SDDI::CFolderHandle parent;
    CSDDAnswer answer;
};

struct evSDDdeleteEntry : OMEventOf<216>
{
    CMEMORYPOOL_DECLARE(evSDDdeleteEntry)
    evSDDdeleteEntry() = default;
    evSDDdeleteEntry(const char* n, const SDDI::CFolderHandle& f, SDDI::ILogicDeviceClientCB* cb);
    ~evSDDdeleteEntry() override;
    std::string name;
    SDDI::CFolderHandle folder;
    CSDDAnswer answer;
};

struct evSDDChangeCatalogEntry : OMEventOf<225>
{
    CMEMORYPOOL_DECLARE(evSDDChangeCatalogEntry)
    evSDDChangeCatalogEntry() = default;
    evSDDChangeCatalogEntry(const SDDI::CEntryHandle& e, const SDDI::CNodePropertySetHandle& c,
                            bool d, SDDI::ILogicDeviceClientCB* cb);
    ~evSDDChangeCatalogEntry() override;
    SDDI::CEntryHandle entry;
    SDDI::CNodePropertySetHandle changes;
    bool discardData = false;
    CSDDAnswer answer;
};

struct evSDDMakeUniqueName : OMEventOf<226>
{
    CMEMORYPOOL_DECLARE(evSDDMakeUniqueName)
    evSDDMakeUniqueName() = default;
    evSDDMakeUniqueName(const SDDI::CFolderHandle& f, SDDI::ILogicDeviceClientCB* cb);
    ~evSDDMakeUniqueName() override;
    SDDI::CFolderHandle folder;
    CSDDAnswer answer;
};

struct evSDDChangeCatalogFolder : OMEventOf<228>
{
    CMEMORYPOOL_DECLARE(evSDDChangeCatalogFolder)
    evSDDChangeCatalogFolder() = default;
    evSDDChangeCatalogFolder(const SDDI::CFolderHandle& f, const SDDI::CNodePropertySetHandle& c,
                             SDDI::ILogicDeviceClientCB* cb);
    ~evSDDChangeCatalogFolder() override;
    SDDI::CFolderHandle folder;
    SDDI::CNodePropertySetHandle changes;
    CSDDAnswer answer;
};

} // namespace SDD
