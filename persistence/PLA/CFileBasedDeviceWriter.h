// Writes a serialisable object as one design file of an internal design folder, through the
// storage handler (blocking; never on the "PLA" thread), which replaces the file whole: only
// when the new design is complete and on the medium does it take the old one's place, so a
// failed save, a full disk or a kill leaves the previous design intact. Missing folders on the
// way are made.
#pragma once

#include "persistence/SDDI/CDeviceCatalogWriter.h"
#include "persistence/SDDI/SDDIHandles.h"

#include <string>

namespace PLA
{

class CStorageHandler;

class CFileBasedDeviceWriter : public SDDI::CDeviceCatalogWriter
{
public:
    // handler and entry are required; the entry must have a parent folder.
    CFileBasedDeviceWriter(CStorageHandler* handler, const SDDI::CEntryHandle& entry,
                           const std::string& parentPath);

    const char* getName() const override { return "FILE_BASESD_DEVICE_WRITER"; }
    void serializeAttributes(SERI::ISerContext& context) override;
    bool writeObject(SERI::ISerializable* object) override;

    const std::string& getFileName() const { return m_fileName; }
    // The whole path of the file, on drive V:.
    const std::string& getFilePath() const { return m_filePath; }

private:
    bool makeFolders() const;

    std::string m_fileName;
    std::string m_filePath;
    std::string m_folderPath;
    CStorageHandler* m_storageHandler;
    bool m_safe;
};

} // namespace PLA
