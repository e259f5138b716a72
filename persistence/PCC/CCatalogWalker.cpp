#include "persistence/PCC/CCatalogWalker.h"

#include "parameters/PARI/IParameterSet.h"
#include "persistence/PCC/CCatalogEntry.h"
#include "persistence/PCC/CCatalogFolder.h"
#include "persistence/PCC/IChildNodeFactory.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace PCC
{

CCatalogEntryHandle CCatalogWalker::walk(const CCatalogFolderConstHandle& folder,
                                         const PARI::CParameterPtr& target)
{
    m_criteria = nullptr;
    m_target = target;
    return search(folder);
}

CCatalogEntryHandle CCatalogWalker::walk(const CCatalogFolderConstHandle& folder,
                                         const PARI::IParameterSet* criteria)
{
    m_criteria = criteria;
    m_target = nullptr;
    return search(folder);
}

CCatalogEntryHandle CCatalogWalker::search(const CCatalogFolderConstHandle& folder)
{
    m_result.reset();
    if (!folder.isNull())
    {
        folder->acceptConst(this);
    }
    CCatalogEntryHandle result = m_result;
    m_result.reset();
    m_target = nullptr;
    m_criteria = nullptr;
    return result;
}

void CCatalogWalker::visitFolder(const CCatalogFolderConstHandle& folder)
{
    CMutexGuard guard(folder->getChildNodeFactory()->getLock());
    CCatalogFolder::CCatalogConstIterator iterator = folder->getConstIterator(-1, true);
    while (m_result.isNull() && folder->hasNext(iterator))
    {
        const CCatalogNodeConstHandle node = folder->nextConst(iterator);
        if (!node.isNull())
        {
            node->acceptConst(this);
        }
    }
}

void CCatalogWalker::visitEntry(const CCatalogEntryConstHandle& entry)
{
    TCSI_ASSERT(!entry.isNull());
    bool matches = false;
    if (!m_target.isNull())
    {
        const PARI::CParameterPtr own = entry->getProperty(m_target->getId());
        matches = !own.isNull() && own->isEqual(m_target.get());
    }
    else if (m_criteria != nullptr)
    {
        matches = m_criteria->size() > 0 && entry->matchesProperties(*m_criteria);
    }
    if (matches)
    {
        m_result = writable(entry);
    }
}

} // namespace PCC
