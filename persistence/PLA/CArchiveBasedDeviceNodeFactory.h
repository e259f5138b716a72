// The node factory of the stitch folders: every entry is one stored object of the class named
// after its folder, under the object id the entry carries (TAV_PERSISTENT_OBJECT_ID). Entries
// cannot be renamed. Locking and threads as CInternalCatalogNodeFactory.
#pragma once

#include "persistence/PLA/CInternalCatalogNodeFactory.h"

namespace PLA
{

class CArchiveBasedDeviceNodeFactory : public CInternalCatalogNodeFactory
{
public:
    explicit CArchiveBasedDeviceNodeFactory(CInternalStorage* device)
        : CInternalCatalogNodeFactory(SDDI::CNodePropertySetHandle(), device)
    {
    }

    // Takes a new object id of the folder's class (the class catalog is stored with it).
    PCC::CCatalogNode* createEntryWithProperties(const std::string& name,
                                                 const PARI::IParameterSet& properties) override;
    // Deletes the entry's stored object too; false for an entry without an object id.
    bool deleteEntry(const std::string& name) override;
    CInternalCatalogNodeFactory* createChildFactory(const SDDI::CNodePropertySetHandle& filter,
                                                    CInternalStorage* device) override;
};

} // namespace PLA
