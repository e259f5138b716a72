/*
 * Carries out client requests on one internal storage device and answers each of them through the
 * client's callback. A request that names a parent folder finds that folder's node factory with
 * factoryOf and changes the list under the factory's lock; the callback is called after the lock
 * is released. Opening the catalog sets the shared property filter first and then looks for the
 * device's root folder in the root factory's list, so a concrete device has to call setRootFactory
 * before a catalog is opened. Space figures come from the file access factory and are limited by a
 * capacity that may be published as a parameter.
 */
#include "persistence/PLA/CInternalStorage.h"

#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/EParameterId.h"
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/PCC/CCatalogEntry.h"
#include "persistence/PCC/CCatalogFolder.h"
#include "persistence/PLA/CInternalCatalogNodeFactory.h"
#include "persistence/PLA/CRootNodeSender.h"
#include "persistence/PLA/CStorageHandler.h"
#include "persistence/SDD/CEntryChange.h"
#include "persistence/SDD/CFolderChange.h"
#include "persistence/SDDI/ILogicDeviceClientCB.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <cctype>

namespace PLA
{

CInternalStorage::CInternalStorage(const std::string& catalogClass, const std::string& deviceName,
                                   uint16_t parentCatalogId, CStorageHandler* storageHandler,
                                   const std::string& parentPath)
    : m_catalogClass(catalogClass), m_parentCatalogId(parentCatalogId), m_parentPath(parentPath),
      m_deviceName(deviceName), m_propertyFilter(new SDDI::CNodePropertySet),
      m_storageHandler(storageHandler)
{
    TCSI_ASSERT(storageHandler != nullptr);
}

CInternalStorage::~CInternalStorage()
{
    // The root factory keeps a plain pointer to this device, so it is ended first, while the
    // device's other members still exist.
    m_rootFactory.reset();
    m_propertyFilter.reset();
}

// Takes ownership of the factory; one that was set earlier is deleted.
void CInternalStorage::setRootFactory(CInternalCatalogNodeFactory* factory)
{
    m_rootFactory.reset(factory);
}

CInternalCatalogNodeFactory* CInternalStorage::factoryOf(const SDDI::CFolderHandle& folder)
{
    TCSI_ASSERT(!folder.isNull());
    // The cast gives null both for a folder without a factory and for a folder whose factory is of
    // another kind.
    return dynamic_cast<CInternalCatalogNodeFactory*>(folder->getChildNodeFactory());
}

uint16_t CInternalStorage::assignCatalogObjectId()
{
    return m_storageHandler->assignNewObjectId(m_catalogClass);
}

void CInternalStorage::changeCatalogEntry(const SDDI::CEntryHandle& entry,
                                          const SDDI::CNodePropertySetHandle& changes,
                                          bool discardData, SDDI::ILogicDeviceClientCB* callback)
{
    TCSI_ASSERT(callback != nullptr);
    SDD::CEntryChange change;
    const SDDI::CEntryHandle changed = change.apply(entry, changes);
    // A null handle means that the change was not applied; the entry's data is then left alone
    // even when discardData is set.
    if (changed.isNull())
    {
        callback->logicDeviceError();
        return;
    }
    if (discardData)
        deleteEntryData(changed);
    callback->logicDeviceReceiveEntry(changed);
}

void CInternalStorage::changeCatalogFolder(const SDDI::CFolderHandle& folder,
                                           const SDDI::CNodePropertySetHandle& changes,
                                           SDDI::ILogicDeviceClientCB* callback)
{
    TCSI_ASSERT(callback != nullptr);
    SDD::CFolderChange change;
    const SDDI::CFolderHandle changed = change.apply(folder, changes);
    if (changed.isNull())
        callback->logicDeviceError();
    else
        callback->logicDeviceReceiveFolder(changed);
}

void CInternalStorage::createEntry(const char* name, const SDDI::CNodePropertySetHandle& properties,
                                   const SDDI::CFolderHandle& folder,
                                   SDDI::ILogicDeviceClientCB* callback)
{
    TCSI_ASSERT(name != nullptr && callback != nullptr);
    PCC::IChildNodeFactory* factory = factoryOf(folder);
    TCSI_ASSERT(factory != nullptr);
    PCC::CCatalogNodeHandle node;
    {
        // The handle is filled under the lock and keeps the new node alive after it, when another
        // request may reload the list and replace the factory's own node objects.
        CMutexGuard guard(factory->getLock());
        node = properties.isNull()
                   ? factory->createEntry(name)
                   : factory->createEntryWithProperties(name, properties->getParameterSet());
    }
    // A refused creation and a node that is not an entry both end as null here, so one test covers
    // both.
    auto* entry = dynamic_cast<PCC::CCatalogEntry*>(node.get());
    if (entry == nullptr)
        callback->logicDeviceError();
    else
        callback->logicDeviceReceiveEntry(SDDI::CEntryHandle(entry));
}

void CInternalStorage::createFolder(const char* name, const SDDI::CFolderHandle& parent,
                                    SDDI::ILogicDeviceClientCB* callback)
{
    TCSI_ASSERT(name != nullptr && callback != nullptr);
    PCC::IChildNodeFactory* factory = factoryOf(parent);
    TCSI_ASSERT(factory != nullptr);
    PCC::CCatalogNodeHandle node;
    {
        CMutexGuard guard(factory->getLock());
        node = factory->createFolder(name);
    }
    auto* folder = dynamic_cast<PCC::CCatalogFolder*>(node.get());
    // The class catalog is stored outside the factory's lock, and only when a folder was made. The
    // client receives the folder only if both steps succeeded.
    if (folder == nullptr || !m_storageHandler->storeCatalog())
        callback->logicDeviceError();
    else
        callback->logicDeviceReceiveFolder(SDDI::CFolderHandle(folder));
}

void CInternalStorage::deleteEntry(const char* name, const SDDI::CFolderHandle& folder,
                                   SDDI::ILogicDeviceClientCB* callback)
{
    TCSI_ASSERT(name != nullptr && callback != nullptr);
    PCC::IChildNodeFactory* factory = factoryOf(folder);
    bool deleted = false;
    // Unlike the two creations, a delete in a folder with another kind of factory is answered with
    // an error instead of an assertion.
    if (factory != nullptr)
    {
        CMutexGuard guard(factory->getLock());
        deleted = factory->deleteEntry(name);
    }
    if (deleted)
        callback->logicDeviceSuccess();
    else
        callback->logicDeviceError();
}

void CInternalStorage::deleteFolder(const char* name, const SDDI::CFolderHandle& parent,
                                    SDDI::ILogicDeviceClientCB* callback)
{
    TCSI_ASSERT(name != nullptr && callback != nullptr);
    PCC::IChildNodeFactory* factory = factoryOf(parent);
    bool deleted = false;
    if (factory != nullptr)
    {
        CMutexGuard guard(factory->getLock());
        deleted = factory->deleteFolder(name);
    }
    if (deleted && getStorageHandler()->storeCatalog())
        callback->logicDeviceSuccess();
    else
        callback->logicDeviceError();
}

float CInternalStorage::getFreeSpace()
{
    FSAI::IAbstractFactory* files = FSAI::IAbstractFactory::getInstance();
    // Without a file access factory the device counts as full, since getAvailableSpace then gives
    // 0 as well.
    return files != nullptr ? files->getFreeSpace() : 0.0F;
}

float CInternalStorage::getTotalSpace()
{
    FSAI::IAbstractFactory* files = FSAI::IAbstractFactory::getInstance();
    return files != nullptr ? files->getTotalSpace() : 0.0F;
}

float CInternalStorage::getCapacity()
{
    const float total = getTotalSpace();
    const PARI::CParameterPtr published =
        PARI::CMsgPARParameterChanged::getLastParameter(PARI::TAV_FLASH_INITIAL_FREE_SPACE);
    // Until the value is published, the total space counts up to the default limit: a total of
    // 3000000 gives 2400000, a total of 1000000 stays 1000000.
    if (!PARI::CParameter::hasValue(published, PARI::TEMP, true))
        return total < DEFAULT_CAPACITY_LIMIT ? total : DEFAULT_CAPACITY_LIMIT;
    const PARI::CVariant* value = published->getValue(PARI::TEMP, true);
    // Only a long counts. A published 0, a negative value or a value of another type falls back to
    // the total space.
    const float capacity = value->isLong() ? static_cast<float>(value->getLong()) : 0.0F;
    return capacity > 0.0F ? capacity : total;
}

float CInternalStorage::getAvailableSpace()
{
    // The internal memory keeps no reserve.
    constexpr float reserve = 0.0F;
    const float capacity = getCapacity();
    float available = getFreeSpace() - reserve;
    if (available < 0.0F)
        available = 0.0F;
    // With a capacity of 300, 500 free gives 300 and 200 free gives 200.
    return available > capacity ? capacity : available;
}

void CInternalStorage::openCatalog(SDDI::ILogicDeviceClientCB* callback)
{
    TCSI_ASSERT(callback != nullptr);
    // The empty set removes a filter that an earlier openCatalogPF left. The filter object is
    // changed in place, so holders of its handle see the new content.
    m_propertyFilter->assign(PARI::CReadParamSet());
    findRoot(callback);
}

void CInternalStorage::openCatalogPF(PARI::IParameterSet* filter,
                                     SDDI::ILogicDeviceClientCB* callback)
{
    TCSI_ASSERT(filter != nullptr && callback != nullptr);
    m_propertyFilter->assign(*filter);
    findRoot(callback);
}

void CInternalStorage::findRoot(SDDI::ILogicDeviceClientCB* callback)
{
    // A copy of the list is taken under the lock; its handles keep the nodes alive while the
    // client is answered without the lock.
    PCC::IChildNodeFactory::ChildList children;
    {
        CMutexGuard guard(m_rootFactory->getLock());
        children = m_rootFactory->getChildren();
    }
    if (children.empty())
        callback->logicDeviceError();
    else
        CRootNodeSender(children, callback, m_deviceName);
    // The factory's list is dropped once the client has its answer, so the next open reads the
    // catalog afresh.
    CMutexGuard guard(m_rootFactory->getLock());
    m_rootFactory->releaseChildren();
}

void CInternalStorage::freshChildren(CInternalCatalogNodeFactory& factory)
{
    // One lock covers both steps, so no other thread can load the list between them. Without the
    // release, getChildren could return the list it already holds.
    CMutexGuard guard(factory.getLock());
    factory.releaseChildren();
    static_cast<void>(factory.getChildren());
}

int32_t CInternalStorage::leadingNumber(const char* text)
{
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r' || *text == '\f' ||
           *text == '\v')
        ++text;
    bool negative = false;
    // At most one sign is taken: "-7b" gives -7, while "+-5" gives 0 because the second sign is no
    // digit.
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    int64_t value = 0;
    // The cast is needed because isdigit is undefined for the negative values a signed char can
    // have.
    for (; std::isdigit(static_cast<unsigned char>(*text)) != 0; ++text)
    {
        value = value * 10 + (*text - '0');
        // Limiting after every digit keeps the next multiplication within 64 bits, however many
        // digits follow: "99999999999" gives 2147483647, and with a minus sign -2147483647.
        if (value > INT32_MAX)
            value = INT32_MAX;
    }
    return static_cast<int32_t>(negative ? -value : value);
}

} // namespace PLA
