// The visitor that a catalog node calls back through accept: an entry with visitEntry, a folder
// with visitFolder, each given a handle through which the node may be changed. Runs on the
// thread that calls accept.
#pragma once

#include "persistence/PCC/PCCHandles.h"

namespace PCC
{

class ICatalogVisitor
{
public:
    virtual ~ICatalogVisitor() = default;
    virtual void visitEntry(const CCatalogEntryHandle& entry) = 0;
    virtual void visitFolder(const CCatalogFolderHandle& folder) = 0;
};

} // namespace PCC
