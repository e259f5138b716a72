// Finds the first entry below a folder that matches one parameter (same id, equal effective
// value) or every parameter of a criteria set. The search is depth-first in the factories'
// natural order, enters a sub-folder at its place in its parent's list and stops at the first
// match; folders are never results. While it visits a folder it holds that folder's lock, so a
// walk holds the locks of the whole path from its start folder down. A walker may be reused;
// one thread at a time.
#pragma once

#include "parameters/PARI/CParameter.h"
#include "persistence/PCC/IConstCatalogVisitor.h"

namespace PARI
{
class IParameterSet;
}

namespace PCC
{

class CCatalogWalker : public IConstCatalogVisitor
{
public:
    CCatalogWalker() = default;

    // Empty when nothing matches or the folder is empty.
    CCatalogEntryHandle walk(const CCatalogFolderConstHandle& folder,
                             const PARI::CParameterPtr& target);
    // An empty or null criteria set matches nothing.
    CCatalogEntryHandle walk(const CCatalogFolderConstHandle& folder,
                             const PARI::IParameterSet* criteria);

    void visitEntry(const CCatalogEntryConstHandle& entry) override;
    void visitFolder(const CCatalogFolderConstHandle& folder) override;

private:
    CCatalogEntryHandle search(const CCatalogFolderConstHandle& folder);

    CCatalogEntryHandle m_result;
    const PARI::IParameterSet* m_criteria = nullptr;
    PARI::CParameterPtr m_target;
};

} // namespace PCC
