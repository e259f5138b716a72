// Changes an entry's properties, renaming it when the changes carry TAV_CATALOG_NODE_NAME, and
// answers the entry found again by name in its folder's freshly read list. The providers'
// changeCatalogEntry uses it on the "SDD" thread; see CNodeChange.
#pragma once

#include "persistence/SDD/CNodeChange.h"

namespace SDD
{

class CEntryChange : public CNodeChange
{
public:
    CEntryChange() = default;

    // The changed entry, empty when the change failed (no entry of that name, a refused rename,
    // a failed commit, no changes). An empty entry, or one without a parent, is a broken
    // invariant.
    SDDI::CEntryHandle apply(const SDDI::CEntryHandle& entry,
                             const SDDI::CNodePropertySetHandle& changes);

    void visitEntry(const PCC::CCatalogEntryConstHandle& entry) override;

protected:
    bool renames() const override { return true; }
    void visitChildFolder(const PCC::CCatalogFolderConstHandle&) override {}

private:
    SDDI::CEntryHandle m_result;
};

} // namespace SDD
