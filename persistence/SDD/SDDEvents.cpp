#include "persistence/SDD/SDDEvents.h"

#include "persistence/PCC/CCatalogEntry.h"
#include "persistence/PCC/CCatalogFolder.h"
#include "persistence/SDDI/CLogicDeviceList.h"
#include "persistence/SDDI/CNodePropertySet.h"
#include "persistence/SDDI/IDeviceNotificationCB.h"
#include "persistence/SDDI/ILogicDeviceClientCB.h"

namespace SDD
{

CMEMORYPOOL_DEFINE(evSDDgetKnownDevices, 16)
CMEMORYPOOL_DEFINE(evSDDregisterNotificationCB, 16)
CMEMORYPOOL_DEFINE(evSDDunregisterNotificationCB, 32)
CMEMORYPOOL_DEFINE(evSDDActivate, 16)
CMEMORYPOOL_DEFINE(evSDDCreateFolder, 8)
CMEMORYPOOL_DEFINE(evSDDOpenCatalog, 16)
CMEMORYPOOL_DEFINE(evSDDOpenCatalogPF, 16)
CMEMORYPOOL_DEFINE(evSDDOpenReader, 8)
CMEMORYPOOL_DEFINE(evSDDOpenWriter, 8)
CMEMORYPOOL_DEFINE(evSDDPassivate, 32)
CMEMORYPOOL_DEFINE(evSDDregisterObserver, 32)
CMEMORYPOOL_DEFINE(evSDDgetDeviceByName, 16)
CMEMORYPOOL_DEFINE(evSDDRegisterDevice, 64)
CMEMORYPOOL_DEFINE(evSDDCreateEntry, 16)
CMEMORYPOOL_DEFINE(evSDDdeleteFolder, 8)
CMEMORYPOOL_DEFINE(evSDDdeleteEntry, 8)
CMEMORYPOOL_DEFINE(evSDDChangeCatalogEntry, 16)
CMEMORYPOOL_DEFINE(evSDDMakeUniqueName, 8)
CMEMORYPOOL_DEFINE(evSDDChangeCatalogFolder, 16)

CSDDAnswer::~CSDDAnswer()
{
    if (SDDI::ILogicDeviceClientCB* callback = take())
        callback->logicDeviceError();
}

SDDI::ILogicDeviceClientCB* CSDDAnswer::take()
{
    if (m_taken)
        return nullptr;
    m_taken = true;
    return m_callback;
}

SDDI::IDeviceNotificationCB* CSDDNotification::take()
{
    if (m_taken)
        return nullptr;
    m_taken = true;
    return m_callback;
}

evSDDgetKnownDevices::~evSDDgetKnownDevices()
{
    if (SDDI::IDeviceNotificationCB* cb = callback.untaken())
        cb->deviceNotificationReceiveKnownDevices(
            new SDDI::CLogicDeviceList(new SDDI::CLogicDeviceList::Sequence()));
}

evSDDregisterNotificationCB::~evSDDregisterNotificationCB()
{
    if (SDDI::IDeviceNotificationCB* cb = callback.untaken())
        cb->deviceNotificationReceiveKnownDevices(
            new SDDI::CLogicDeviceList(new SDDI::CLogicDeviceList::Sequence()));
}

evSDDunregisterNotificationCB::~evSDDunregisterNotificationCB()
{
    if (SDDI::IDeviceNotificationCB* cb = callback.untaken())
        cb->deviceNotificationUnregistered();
}

evSDDgetDeviceByName::~evSDDgetDeviceByName()
{
    if (SDDI::IDeviceNotificationCB* cb = callback.untaken())
        cb->deviceNotificationReceiveDevice(nullptr);
}

evSDDregisterObserver::~evSDDregisterObserver()
{
    if (!answered && callback != nullptr)
        callback->logicDeviceSuccess();
}

evSDDCreateFolder::evSDDCreateFolder(const char* n, const SDDI::CFolderHandle& f,
                                     SDDI::ILogicDeviceClientCB* cb)
    : name(n), parent(f), answer(cb)
{
}
evSDDCreateFolder::~evSDDCreateFolder() = default;

evSDDOpenCatalogPF::evSDDOpenCatalogPF(PARI::IParameterSet* f, SDDI::ILogicDeviceClientCB* cb)
    : filter(new SDDI::CNodePropertySet()), answer(cb)
{
    filter->assign(*f);
}
evSDDOpenCatalogPF::~evSDDOpenCatalogPF() = default;

PARI::IParameterSet* evSDDOpenCatalogPF::getFilter() const
{
    return filter.isNull() ? nullptr : &filter->getParameterSet();
}

evSDDOpenReader::evSDDOpenReader(const SDDI::CEntryHandle& e, SDDI::ILogicDeviceClientCB* cb)
    : entry(e), answer(cb)
{
}
evSDDOpenReader::~evSDDOpenReader() = default;

evSDDOpenWriter::evSDDOpenWriter(const SDDI::CEntryHandle& e, SDDI::ILogicDeviceClientCB* cb)
    : entry(e), answer(cb)
{
}
evSDDOpenWriter::~evSDDOpenWriter() = default;

evSDDCreateEntry::evSDDCreateEntry(const char* n, const SDDI::CNodePropertySetHandle& p,
                                   const SDDI::CFolderHandle& f, SDDI::ILogicDeviceClientCB* cb)
    : name(n), properties(p), folder(f), answer(cb)
{
}
evSDDCreateEntry::~evSDDCreateEntry() = default;

evSDDdeleteFolder::evSDDdeleteFolder(const char* n, const SDDI::CFolderHandle& f,
                                     SDDI::ILogicDeviceClientCB* cb)
    : name(n), parent(f), answer(cb)
{
}
evSDDdeleteFolder::~evSDDdeleteFolder() = default;

evSDDdeleteEntry::evSDDdeleteEntry(const char* n, const SDDI::CFolderHandle& f,
                                   SDDI::ILogicDeviceClientCB* cb)
    : name(n), folder(f), answer(cb)
{
}
evSDDdeleteEntry::~evSDDdeleteEntry() = default;

evSDDChangeCatalogEntry::evSDDChangeCatalogEntry(const SDDI::CEntryHandle& e,
                                                 const SDDI::CNodePropertySetHandle& c, bool d,
                                                 SDDI::ILogicDeviceClientCB* cb)
    : entry(e), changes(c), discardData(d), answer(cb)
{
}
evSDDChangeCatalogEntry::~evSDDChangeCatalogEntry() = default;

evSDDMakeUniqueName::evSDDMakeUniqueName(const SDDI::CFolderHandle& f,
                                         SDDI::ILogicDeviceClientCB* cb)
    : folder(f), answer(cb)
{
}
evSDDMakeUniqueName::~evSDDMakeUniqueName() = default;

evSDDChangeCatalogFolder::evSDDChangeCatalogFolder(const SDDI::CFolderHandle& f,
                                                   const SDDI::CNodePropertySetHandle& c,
                                                   SDDI::ILogicDeviceClientCB* cb)
    : folder(f), changes(c), answer(cb)
{
}
evSDDChangeCatalogFolder::~evSDDChangeCatalogFolder() = default;

} // namespace SDD
