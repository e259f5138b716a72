#include "persistence/PLA/CFileBasedDeviceWriter.h"

#include "persistence/FSAI/CNodeName.h"
#include "persistence/PCC/CCatalogEntry.h"
#include "persistence/PCC/CCatalogFolder.h"
#include "persistence/PLA/CFileBasedDevice.h"
#include "persistence/PLA/CStorageHandler.h"
#include "platform/win/WinFiles.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace PLA
{

CFileBasedDeviceWriter::CFileBasedDeviceWriter(CStorageHandler* handler,
                                               const SDDI::CEntryHandle& entry,
                                               const std::string& parentPath)
    : m_storageHandler(handler)
{
    TCSI_ASSERT(handler != nullptr && !entry.isNull() && entry->getParentFolder() != nullptr);
    m_fileName = entry->getName();
    m_folderPath = CFileBasedDevice::getFolderPath(parentPath, entry->getParentFolder());
    m_filePath = m_folderPath + "\\" + m_fileName;
    m_safe = FSAI::CNodeName::isSafe(m_fileName) &&
             CFileBasedDevice::isSafeFolderPath(entry->getParentFolder());
}

void CFileBasedDeviceWriter::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "FileName", m_fileName);
}

bool CFileBasedDeviceWriter::makeFolders() const
{
    // Each level of "v:\a\b\c" from the drive down; levels that exist are kept.
    for (std::string::size_type at = m_folderPath.find('\\', 3);;
         at = m_folderPath.find('\\', at + 1))
    {
        const std::string level = m_folderPath.substr(0, at);
        if (!WinFiles::exists(level) && !WinFiles::createFolder(level))
            return false;
        if (at == std::string::npos)
            return true;
    }
}

bool CFileBasedDeviceWriter::writeObject(SERI::ISerializable* object)
{
    if (object == nullptr || !m_safe || !makeFolders())
        return false;
    // The storage handler replaces the file whole: the old design stays until the new one is
    // kept in its place.
    return m_storageHandler->storeSerializable(object, m_filePath);
}

} // namespace PLA
