#include "persistence/SDD/CEntryChange.h"

#include "persistence/PCC/CCatalogEntry.h"
#include "persistence/PCC/CCatalogFolder.h"
#include "persistence/SDDI/CNodePropertySet.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace SDD
{

SDDI::CEntryHandle CEntryChange::apply(const SDDI::CEntryHandle& entry,
                                       const SDDI::CNodePropertySetHandle& changes)
{
    m_result.reset();
    TCSI_ASSERT(!entry.isNull());
    run(entry.get(), changes);
    return std::move(m_result);
}

void CEntryChange::visitEntry(const PCC::CCatalogEntryConstHandle& entry)
{
    if (m_result.isNull())
        m_result = PCC::writable(entry);
}

} // namespace SDD
