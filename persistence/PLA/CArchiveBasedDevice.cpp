/*
 * Turns catalog entries into accesses to stored objects: the class name and object id taken from
 * an entry form the key that the storage handler works with. Opening a reader or writer only
 * builds it and hands it to the callback; the object itself moves later, when the client uses it.
 * Deleting an entry's data has no callback and blocks instead.
 */
#include "persistence/PLA/CArchiveBasedDevice.h"

#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/EParameterId.h"
#include "persistence/PCC/CCatalogEntry.h"
#include "persistence/PCC/CCatalogFolder.h"
#include "persistence/PLA/CArchiveBasedDeviceNodeFactory.h"
#include "persistence/PLA/CArchiveBasedDeviceReader.h"
#include "persistence/PLA/CArchiveBasedDeviceWriter.h"
#include "persistence/PLA/CStorageHandler.h"
#include "persistence/PLAI/CAccessSynch.h"
#include "persistence/SDDI/ILogicDeviceClientCB.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <cstdio>

namespace PLA
{

CArchiveBasedDevice::CArchiveBasedDevice(const std::string& catalogClass,
                                         const std::string& deviceName, uint16_t parentCatalogId,
                                         CStorageHandler* storageHandler,
                                         const std::string& parentPath)
    : CInternalStorage(catalogClass, deviceName, parentCatalogId, storageHandler, parentPath)
{
    setRootFactory(new CArchiveBasedDeviceNodeFactory(this));
}

std::string CArchiveBasedDevice::classNameOf(const PCC::CCatalogEntry& entry)
{
    // The entry's own class name wins over the folder's. A value that is undefined or not a string
    // counts as absent, so the folder's name is used then.
    const PARI::CParameterPtr own = entry.getProperty(PARI::TAV_PERSISTENT_CLASS_NAME);
    if (PARI::CParameter::hasValue(own, PARI::TEMP, true) &&
        own->getValue(PARI::TEMP, true)->isString())
        return own->getValue(PARI::TEMP, true)->getString();
    TCSI_ASSERT(entry.getParentFolder() != nullptr);
    return entry.getParentFolder()->getName();
}

uint16_t CArchiveBasedDevice::objectIdOf(const PCC::CCatalogEntry& entry)
{
    const PARI::CParameterPtr id = entry.getProperty(PARI::TAV_PERSISTENT_OBJECT_ID);
    if (!PARI::CParameter::hasValue(id, PARI::TEMP, true) ||
        !id->getValue(PARI::TEMP, true)->isLong())
        return 0;
    const int32_t value = id->getValue(PARI::TEMP, true)->getLong();
    // The property holds 32 bits but an object id only 16. Without the range check 65537 would be
    // cut to 1 and name another object; here it gives 0, as 0 and negative values do, while 65535
    // is still accepted.
    return value > 0 && value <= 0xFFFF ? static_cast<uint16_t>(value) : 0;
}

void CArchiveBasedDevice::makeUniqueName(const SDDI::CFolderHandle& folder,
                                         SDDI::ILogicDeviceClientCB* callback)
{
    TCSI_ASSERT(callback != nullptr);
    CInternalCatalogNodeFactory* factory = factoryOf(folder);
    TCSI_ASSERT(factory != nullptr);
    // Starting at 0 makes the first proposal 1 when no child has a positive number. Children
    // numbered 3 and 12 give 13: gaps are not filled.
    int64_t largest = 0;
    {
        // The list is refreshed and walked under one lock, which is released before the callback
        // runs. The proposed name is not reserved, so two requests with no entry created between
        // them can get the same one.
        CMutexGuard guard(factory->getLock());
        freshChildren(*factory);
        for (const PCC::CCatalogNodeHandle& child : factory->getChildren())
        {
            const int32_t number = leadingNumber(child->getName().c_str());
            if (number > largest)
                largest = number;
        }
    }
    // Past the largest number there is no next one to offer.
    if (largest >= INT32_MAX)
    {
        callback->logicDeviceError();
        return;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%i", static_cast<int>(largest + 1));
    callback->logicDeviceReceiveEntryName(text);
}

void CArchiveBasedDevice::openReader(const SDDI::CEntryHandle& entry,
                                     SDDI::ILogicDeviceClientCB* callback)
{
    TCSI_ASSERT(callback != nullptr);
    // An entry of a damaged catalog may carry no usable object id: nothing can be read for it.
    if (entry.isNull() || objectIdOf(*entry) == 0)
    {
        callback->logicDeviceError();
        return;
    }
    callback->logicDeviceReceiveReader(
        SDDI::CReaderHandle(new CArchiveBasedDeviceReader(getStorageHandler(), entry)));
}

void CArchiveBasedDevice::openWriter(const SDDI::CEntryHandle& entry,
                                     SDDI::ILogicDeviceClientCB* callback)
{
    TCSI_ASSERT(callback != nullptr);
    // An entry whose id property is present but unusable still gets a writer here; its writeObject
    // then returns false.
    callback->logicDeviceReceiveWriter(
        SDDI::CWriterHandle(new CArchiveBasedDeviceWriter(getStorageHandler(), entry)));
}

void CArchiveBasedDevice::deleteEntryData(const SDDI::CEntryHandle& entry)
{
    TCSI_ASSERT(!entry.isNull() && entry->hasProperty(PARI::TAV_PERSISTENT_OBJECT_ID));
    // The deletion reports back through synch, which lives on this stack, so the wait must end
    // before the method returns. The catalog node itself is not touched here.
    PLAI::CAccessSynch synch;
    getStorageHandler()->deleteObject(classNameOf(*entry), objectIdOf(*entry), &synch);
    synch.wait();
}

} // namespace PLA
