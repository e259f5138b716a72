// The reading visitor that a catalog node calls back through acceptConst: an entry with
// visitEntry, a folder with visitFolder, each given a read-only handle. Runs on the thread that
// calls acceptConst.
#pragma once

#include "persistence/PCC/PCCHandles.h"

namespace PCC
{

class IConstCatalogVisitor
{
public:
    virtual ~IConstCatalogVisitor() = default;
    virtual void visitEntry(const CCatalogEntryConstHandle& entry) = 0;
    virtual void visitFolder(const CCatalogFolderConstHandle& folder) = 0;
};

} // namespace PCC
