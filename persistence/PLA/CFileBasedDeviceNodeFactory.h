// The node factory of the design folders: every entry is one file of the entry's name in the
// folder's own directory below drive V: (see CFileBasedDevice::getFolderPath), the one place
// where the entry is read, written, renamed and deleted. Entries that do not match the device's
// property filter are left out of the lists. Locking and threads as CInternalCatalogNodeFactory.
#pragma once

#include "persistence/PLA/CInternalCatalogNodeFactory.h"

namespace PLA
{

class CFileBasedDevice;

class CFileBasedDeviceNodeFactory : public CInternalCatalogNodeFactory
{
public:
    CFileBasedDeviceNodeFactory(const SDDI::CNodePropertySetHandle& filter,
                                CInternalStorage* device)
        : CInternalCatalogNodeFactory(filter, device)
    {
    }

    // TAV_CATALOG_IS_READ_ONLY sets the read-only flag; the other properties are copied.
    PCC::CCatalogNode* createEntryWithProperties(const std::string& name,
                                                 const PARI::IParameterSet& properties) override;
    // Deletes the entry's file too.
    bool deleteEntry(const std::string& name) override;
    // Renames the file, then the node; the caller commits.
    bool renameNode(PCC::CCatalogNode& node, const std::string& newName) override;
    CInternalCatalogNodeFactory* createChildFactory(const SDDI::CNodePropertySetHandle& filter,
                                                    CInternalStorage* device) override;

private:
    // The file of a child of this factory's folder.
    std::string filePath(const std::string& name) const;
};

} // namespace PLA
