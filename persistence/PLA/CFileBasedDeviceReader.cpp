#include "persistence/PLA/CFileBasedDeviceReader.h"

#include "persistence/FSAI/CNodeName.h"
#include "persistence/PCC/CCatalogEntry.h"
#include "persistence/PCC/CCatalogFolder.h"
#include "persistence/PLA/CFileBasedDevice.h"
#include "persistence/PLA/CStorageHandler.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace PLA
{

CFileBasedDeviceReader::CFileBasedDeviceReader(CStorageHandler* handler,
                                               const SDDI::CEntryHandle& entry,
                                               const std::string& parentPath)
    : m_storageHandler(handler)
{
    TCSI_ASSERT(handler != nullptr && !entry.isNull() && entry->getParentFolder() != nullptr);
    m_fileName = entry->getName();
    std::string path;
    entry->getPath(path);
    m_pathName = parentPath + "\\" + path;
    m_safe = FSAI::CNodeName::isSafe(m_fileName) &&
             CFileBasedDevice::isSafeFolderPath(entry->getParentFolder());
}

void CFileBasedDeviceReader::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "FileName", m_fileName);
    SERI::declare(context, "PathName", m_pathName);
}

bool CFileBasedDeviceReader::readObject(SERI::ISerializable* object)
{
    return object != nullptr && m_safe &&
           m_storageHandler->loadSerializable(object, m_pathName, m_fileName);
}

} // namespace PLA
