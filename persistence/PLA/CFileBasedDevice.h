// An internal design folder as a logic device: entries are files below drive V:, named by the
// entry, in the directory of their folder: "v:\" + parent path + the folder names from the
// device tree's top folder down. Proposed names are the folder's name and a number (".exp" in
// "MyDesign"). The device's property filter hides entries that do not match it. Requests on the
// "SDD" thread, as CInternalStorage.
#pragma once

#include "persistence/PLA/CInternalStorage.h"

namespace PLA
{

class CFileBasedDevice : public CInternalStorage
{
public:
    CFileBasedDevice(const std::string& catalogClass, const std::string& deviceName,
                     uint16_t parentCatalogId, CStorageHandler* storageHandler,
                     const std::string& parentPath);

    void makeUniqueName(const SDDI::CFolderHandle& folder,
                        SDDI::ILogicDeviceClientCB* callback) override;
    void openReader(const SDDI::CEntryHandle& entry, SDDI::ILogicDeviceClientCB* callback) override;
    void openWriter(const SDDI::CEntryHandle& entry, SDDI::ILogicDeviceClientCB* callback) override;
    void deleteEntryData(const SDDI::CEntryHandle& entry) override;

    // The directory of a folder's files: "v:\" + parent path, then the names of the folder's
    // ancestors from the top down and its own; without a folder the parent path's directory.
    static std::string getFolderPath(const std::string& parentPath,
                                     const PCC::CCatalogFolder* folder);
    // Whether every folder name on the way is usable as a path component.
    static bool isSafeFolderPath(const PCC::CCatalogFolder* folder);
};

} // namespace PLA
