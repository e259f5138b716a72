/*
 * Stores an object under the class name and object id copied from the entry at construction. The
 * store is started through the storage handler and then waited for, so the caller gets the outcome
 * as the return value.
 */
#include "persistence/PLA/CArchiveBasedDeviceWriter.h"

#include "parameters/PARI/EParameterId.h"
#include "persistence/PCC/CCatalogEntry.h"
#include "persistence/PLA/CArchiveBasedDevice.h"
#include "persistence/PLA/CStorageHandler.h"
#include "persistence/PLAI/CAccessSynch.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/SERI/IComplexType.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace PLA
{

CArchiveBasedDeviceWriter::CArchiveBasedDeviceWriter(CStorageHandler* handler,
                                                     const SDDI::CEntryHandle& entry)
    : m_storageHandler(handler)
{
    TCSI_ASSERT(handler != nullptr && !entry.isNull());
    TCSI_ASSERT(entry->hasProperty(PARI::TAV_PERSISTENT_OBJECT_ID));
    m_className = CArchiveBasedDevice::classNameOf(*entry);
    m_objectId = CArchiveBasedDevice::objectIdOf(*entry);
    m_fileName = entry->getName();
}

void CArchiveBasedDeviceWriter::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "ClassName", m_className);
}

bool CArchiveBasedDeviceWriter::writeObject(SERI::ISerializable* object)
{
    auto* complex = dynamic_cast<SERI::IComplexType*>(object);
    // The id is 0 when the entry's value is not a number or lies outside 1 to 65535; 70000, for
    // example, is refused here before anything is stored.
    if (complex == nullptr || m_objectId == 0)
        return false;
    complex->setObjectId(m_objectId);
    PLAI::CAccessSynch synch;
    // The entry's import file, which its reader takes in preference, is retired by the store.
    m_storageHandler->storeObject(complex, &synch, m_className.c_str(), m_fileName.c_str());
    // The result may be read only after this wait, which also keeps synch alive until the store
    // has reported through it.
    synch.wait();
    return synch.isSucceeded();
}

} // namespace PLA
