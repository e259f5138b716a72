#include "persistence/SDD/CNodeChange.h"

#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "persistence/PCC/CCatalogFolder.h"
#include "persistence/PCC/IChildNodeFactory.h"
#include "persistence/SDDI/CNodePropertySet.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace SDD
{

void CNodeChange::run(const PCC::CCatalogNode* node, const SDDI::CNodePropertySetHandle& changes)
{
    m_parent.reset();
    TCSI_ASSERT(node != nullptr);
    m_name = node->getName();
    m_changes = changes;
    const PCC::CCatalogFolderHandle parent = node->getParent();
    TCSI_ASSERT(!parent.isNull());
    parent->acceptConst(this);
    m_parent.reset();
    m_changes.reset();
}

void CNodeChange::visitFolder(const PCC::CCatalogFolderConstHandle& folder)
{
    if (hasParent())
    {
        visitChildFolder(folder);
        return;
    }
    TCSI_ASSERT(!folder.isNull());
    m_parent = folder;
    PCC::IChildNodeFactory* factory = folder->getChildNodeFactory();
    TCSI_ASSERT(factory != nullptr);
    CMutexGuard guard(factory->getLock());
    if (!m_changes.isNull())
        change(*factory);
}

void CNodeChange::change(PCC::IChildNodeFactory& factory)
{
    // Read the list fresh: the node the client holds may be an old copy of the stored one.
    factory.releaseChildren();
    PCC::CCatalogNodeHandle child;
    for (const PCC::CCatalogNodeHandle& node : factory.getChildren())
    {
        if (node->getName() == m_name)
        {
            child = node;
            break;
        }
    }
    if (child.isNull())
        return;

    for (const PARI::CParameterHandle& parameter : m_changes->getParameterSet().snapshot())
    {
        if (parameter->getId() == PARI::TAV_CATALOG_NODE_NAME)
        {
            TCSI_ASSERT_TEXT(renames(),
                             "a folder is not renamed through a change of its properties");
            const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
            // Earlier properties stay changed in the node but are not committed.
            if (value == nullptr || !value->isString() ||
                !factory.renameNode(*child, value->getString()))
                return;
        }
        else
        {
            child->setProperty(PARI::CParameterPtr(parameter));
        }
    }
    if (factory.commit())
        child->acceptConst(this);
}

} // namespace SDD
