// Changes a folder's properties and answers the folder found again by name in its parent's
// freshly read list. Folders are not renamed this way: a TAV_CATALOG_NODE_NAME among the
// changes is a broken invariant. The providers' changeCatalogFolder uses it on the "SDD"
// thread; see CNodeChange.
#pragma once

#include "persistence/SDD/CNodeChange.h"

namespace SDD
{

class CFolderChange : public CNodeChange
{
public:
    CFolderChange() = default;

    // The changed folder, empty when the change failed. An empty folder, or one without a
    // parent, is a broken invariant.
    SDDI::CFolderHandle apply(const SDDI::CFolderHandle& folder,
                              const SDDI::CNodePropertySetHandle& changes);

    void visitEntry(const PCC::CCatalogEntryConstHandle&) override {}

protected:
    bool renames() const override { return false; }
    void visitChildFolder(const PCC::CCatalogFolderConstHandle& folder) override;

private:
    SDDI::CFolderHandle m_result;
};

} // namespace SDD
