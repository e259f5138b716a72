/*
 * Loads one entry's object by a key fixed at construction: class name, object id and file name are
 * copied from the entry, so later changes to the entry are not seen. The storage handler then
 * fills the object that the caller supplies.
 */
#include "persistence/PLA/CArchiveBasedDeviceReader.h"

#include "parameters/PARI/EParameterId.h"
#include "persistence/PCC/CCatalogEntry.h"
#include "persistence/PLA/CArchiveBasedDevice.h"
#include "persistence/PLA/CStorageHandler.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/SERI/IComplexType.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace PLA
{

CArchiveBasedDeviceReader::CArchiveBasedDeviceReader(CStorageHandler* handler,
                                                     const SDDI::CEntryHandle& entry)
    : m_storageHandler(handler)
{
    TCSI_ASSERT(handler != nullptr && !entry.isNull());
    TCSI_ASSERT(entry->hasProperty(PARI::TAV_PERSISTENT_OBJECT_ID));
    m_className = CArchiveBasedDevice::classNameOf(*entry);
    m_objectId = CArchiveBasedDevice::objectIdOf(*entry);
    m_fileName = entry->getName();
}

void CArchiveBasedDeviceReader::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "FileName", m_fileName);
    SERI::declare(context, "ClassName", m_className);
}

bool CArchiveBasedDeviceReader::readObject(SERI::ISerializable* object)
{
    auto* complex = dynamic_cast<SERI::IComplexType*>(object);
    // A null object ends here too, since the cast of a null pointer gives null.
    if (complex == nullptr)
        return false;
    // The id must be set first: loadObject takes no id argument, so the object carries it.
    complex->setObjectId(m_objectId);
    return m_storageHandler->loadObject(complex, m_fileName, m_className);
}

} // namespace PLA
