/*
 * Keeps a folder's entries in step with the stored objects behind them: creating an entry first
 * takes an object id, deleting one first deletes the stored object. Both hold the factory's lock
 * throughout and finish by committing the catalog. The owner folder's name is the class name in
 * both cases.
 */
#include "persistence/PLA/CArchiveBasedDeviceNodeFactory.h"

#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/IParameterSet.h"
#include "persistence/PCC/CCatalogEntry.h"
#include "persistence/PCC/CCatalogFolder.h"
#include "persistence/PLA/CInternalStorage.h"
#include "persistence/PLA/CStorageHandler.h"
#include "persistence/PLAI/CAccessSynch.h"

namespace PLA
{

PCC::CCatalogNode*
CArchiveBasedDeviceNodeFactory::createEntryWithProperties(const std::string& name,
                                                          const PARI::IParameterSet& properties)
{
    CMutexGuard guard(getLock());
    // The class comes from the owner folder: the catalog of a device's root has none.
    if (getOwnerFolder() == nullptr || !prepareChange(name, true))
        return nullptr;
    CStorageHandler* handler = device().getStorageHandler();
    const uint16_t id = handler->assignNewObjectId(getOwnerFolder()->getName());
    // Id 0 means that none was assigned. The class catalog is stored before the entry exists, so
    // that an id in use is already on record as handed out.
    if (id == 0 || !handler->storeCatalog())
        return nullptr;
    PCC::CCatalogEntryHandle entry(new PCC::CCatalogEntry(name, getOwnerFolder()));
    entry->setProperty(PARI::CParameterPtr(new PARI::CParameter(
        PARI::TAV_PERSISTENT_OBJECT_ID, new PARI::CVariant(static_cast<int32_t>(id)))));
    // An object id among the given properties is skipped: properties copied from another entry
    // would otherwise make both entries share one stored object.
    for (const PARI::CParameterHandle& parameter : properties.snapshot())
        if (parameter->getId() != PARI::TAV_PERSISTENT_OBJECT_ID)
            entry->setProperty(PARI::CParameterPtr(parameter.get()));
    // The list's handle keeps the node alive after the local handle is gone; the raw pointer
    // returned below relies on it.
    m_children.emplace_back(entry.get());
    if (!commit())
        return nullptr;
    return entry.get();
}

bool CArchiveBasedDeviceNodeFactory::deleteEntry(const std::string& name)
{
    CMutexGuard guard(getLock());
    if (!loadCatalog())
        return false;
    PCC::CCatalogNodeHandle child = findChild(name, true);
    if (!child.isNull())
    {
        const PARI::CParameterPtr id = child->getProperty(PARI::TAV_PERSISTENT_OBJECT_ID);
        if (!PARI::CParameter::hasValue(id, PARI::TEMP, true) || getOwnerFolder() == nullptr)
            return false;
        PLAI::CAccessSynch synch;
        device().getStorageHandler()->deleteObject(
            getOwnerFolder()->getName(),
            static_cast<uint16_t>(id->getValue(PARI::TEMP, true)->getLong()), &synch);
        synch.wait();
        removeChild(child.get());
    }
    // An unknown name is not an error: nothing is removed and the result is that of the commit.
    return commit();
}

CInternalCatalogNodeFactory*
CArchiveBasedDeviceNodeFactory::createChildFactory(const SDDI::CNodePropertySetHandle&,
                                                   CInternalStorage* device)
{
    // The filter is ignored; subfolders get the same kind of factory on the same device.
    return new CArchiveBasedDeviceNodeFactory(device);
}

} // namespace PLA
