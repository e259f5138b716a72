// Reads one design file of an internal design folder into a serialisable object, through the
// storage handler (blocking; never on the "PLA" thread). The file is the entry's name in the
// directory of the entry's folder, the same place the writer and the node factory use.
#pragma once

#include "persistence/SDDI/CDeviceCatalogReader.h"
#include "persistence/SDDI/SDDIHandles.h"

#include <string>

namespace PLA
{

class CStorageHandler;

class CFileBasedDeviceReader : public SDDI::CDeviceCatalogReader
{
public:
    // handler and entry are required; the entry must have a parent folder.
    CFileBasedDeviceReader(CStorageHandler* handler, const SDDI::CEntryHandle& entry,
                           const std::string& parentPath);

    const char* getName() const override { return "FILE_BASESD_DEVICE_READER"; }
    void serializeAttributes(SERI::ISerContext& context) override;
    bool readObject(SERI::ISerializable* object) override;

    const std::string& getFileName() const { return m_fileName; }
    // The folder of the file below drive V:.
    const std::string& getPathName() const { return m_pathName; }

private:
    std::string m_fileName;
    std::string m_pathName;
    CStorageHandler* m_storageHandler;
    bool m_safe;
};

} // namespace PLA
