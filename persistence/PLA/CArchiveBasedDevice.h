// An internal stitch folder as a logic device: entries are stored objects of the class named
// after their folder (or the entry's TAV_PERSISTENT_CLASS_NAME), proposed names are the numbers
// 1, 2, ... Requests on the "SDD" thread, as CInternalStorage.
#pragma once

#include "persistence/PLA/CInternalStorage.h"

namespace PLA
{

class CArchiveBasedDevice : public CInternalStorage
{
public:
    CArchiveBasedDevice(const std::string& catalogClass, const std::string& deviceName,
                        uint16_t parentCatalogId, CStorageHandler* storageHandler,
                        const std::string& parentPath);

    void makeUniqueName(const SDDI::CFolderHandle& folder,
                        SDDI::ILogicDeviceClientCB* callback) override;
    void openReader(const SDDI::CEntryHandle& entry, SDDI::ILogicDeviceClientCB* callback) override;
    void openWriter(const SDDI::CEntryHandle& entry, SDDI::ILogicDeviceClientCB* callback) override;
    void deleteEntryData(const SDDI::CEntryHandle& entry) override;

    // The class of the entry's stored object; the entry must have a parent when it carries no
    // class name of its own.
    static std::string classNameOf(const PCC::CCatalogEntry& entry);
    // The entry's object id; 0 when it carries none.
    static uint16_t objectIdOf(const PCC::CCatalogEntry& entry);
};

} // namespace PLA
