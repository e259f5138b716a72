#include "persistence/SDD/CFolderChange.h"

#include "persistence/PCC/CCatalogFolder.h"
#include "persistence/SDDI/CNodePropertySet.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace SDD
{

SDDI::CFolderHandle CFolderChange::apply(const SDDI::CFolderHandle& folder,
                                         const SDDI::CNodePropertySetHandle& changes)
{
    m_result.reset();
    TCSI_ASSERT(!folder.isNull());
    run(folder.get(), changes);
    return std::move(m_result);
}

void CFolderChange::visitChildFolder(const PCC::CCatalogFolderConstHandle& folder)
{
    m_result = PCC::writable(folder);
}

} // namespace SDD
