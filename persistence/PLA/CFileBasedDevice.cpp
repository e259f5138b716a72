#include "persistence/PLA/CFileBasedDevice.h"

#include "persistence/FSAI/CNodeName.h"
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/PCC/CCatalogEntry.h"
#include "persistence/PCC/CCatalogFolder.h"
#include "persistence/PLA/CClassClass.h"
#include "persistence/PLA/CFileBasedDeviceNodeFactory.h"
#include "persistence/PLA/CFileBasedDeviceReader.h"
#include "persistence/PLA/CFileBasedDeviceWriter.h"
#include "persistence/PLA/CStorageHandler.h"
#include "persistence/SDDI/ILogicDeviceClientCB.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <vector>

namespace PLA
{

CFileBasedDevice::CFileBasedDevice(const std::string& catalogClass, const std::string& deviceName,
                                   uint16_t parentCatalogId, CStorageHandler* storageHandler,
                                   const std::string& parentPath)
    : CInternalStorage(catalogClass, deviceName, parentCatalogId, storageHandler, parentPath)
{
    setRootFactory(new CFileBasedDeviceNodeFactory(getPropertyFilterHandle(), this));
}

std::string CFileBasedDevice::getFolderPath(const std::string& parentPath,
                                            const PCC::CCatalogFolder* folder)
{
    std::vector<const PCC::CCatalogFolder*> chain;
    for (const PCC::CCatalogFolder* at = folder; at != nullptr; at = at->getParentFolder())
        chain.push_back(at);
    std::string path = std::string(CClassClass::IMPORT_LOCATION) + parentPath;
    for (auto at = chain.rbegin(); at != chain.rend(); ++at)
        path += "\\" + (*at)->getName();
    return path;
}

bool CFileBasedDevice::isSafeFolderPath(const PCC::CCatalogFolder* folder)
{
    for (const PCC::CCatalogFolder* at = folder; at != nullptr; at = at->getParentFolder())
        if (!FSAI::CNodeName::isSafe(at->getName()))
            return false;
    return true;
}

void CFileBasedDevice::makeUniqueName(const SDDI::CFolderHandle& folder,
                                      SDDI::ILogicDeviceClientCB* callback)
{
    TCSI_ASSERT(callback != nullptr);
    CInternalCatalogNodeFactory* factory = factoryOf(folder);
    TCSI_ASSERT(factory != nullptr);
    const std::string& base = folder->getName();
    int64_t largest = 0;
    {
        CMutexGuard guard(factory->getLock());
        freshChildren(*factory);
        for (const PCC::CCatalogNodeHandle& child : factory->getChildren())
        {
            const std::string::size_type at =
                base.empty() ? std::string::npos : child->getName().find(base);
            if (at == std::string::npos)
                continue;
            const int32_t number = leadingNumber(child->getName().c_str() + at + base.size());
            if (number > largest)
                largest = number;
        }
    }
    if (largest >= INT32_MAX)
    {
        callback->logicDeviceError();
        return;
    }
    std::string name = base + std::to_string(largest + 1);
    if (base == "MyDesign")
        name += ".exp";
    callback->logicDeviceReceiveEntryName(name);
}

void CFileBasedDevice::openReader(const SDDI::CEntryHandle& entry,
                                  SDDI::ILogicDeviceClientCB* callback)
{
    TCSI_ASSERT(callback != nullptr);
    callback->logicDeviceReceiveReader(SDDI::CReaderHandle(
        new CFileBasedDeviceReader(getStorageHandler(), entry, getParentPath())));
}

void CFileBasedDevice::openWriter(const SDDI::CEntryHandle& entry,
                                  SDDI::ILogicDeviceClientCB* callback)
{
    TCSI_ASSERT(callback != nullptr);
    callback->logicDeviceReceiveWriter(SDDI::CWriterHandle(
        new CFileBasedDeviceWriter(getStorageHandler(), entry, getParentPath())));
}

void CFileBasedDevice::deleteEntryData(const SDDI::CEntryHandle& entry)
{
    TCSI_ASSERT(!entry.isNull());
    if (!FSAI::CNodeName::isSafe(entry->getName()) || !isSafeFolderPath(entry->getParentFolder()))
        return;
    static_cast<void>(FSAI::IAbstractFactory::getInstance()->deleteFile(
        getFolderPath(getParentPath(), entry->getParentFolder()) + "\\" + entry->getName()));
}

} // namespace PLA
