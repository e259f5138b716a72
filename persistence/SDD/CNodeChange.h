// The common part of the two change visitors with which providers carry out changeCatalogEntry
// and changeCatalogFolder. apply finds the node again by name among its parent's children,
// read fresh from the parent's child node factory, applies the property set to it (a
// TAV_CATALOG_NODE_NAME property renames it through the factory) and commits through the
// factory; the node found that way is the result. All of it holds the parent's child-list lock,
// which the device automaton already holds around the provider (the lock is re-entrant). Made on
// the stack of a provider's request, on the "SDD" thread.
#pragma once

#include "persistence/PCC/IConstCatalogVisitor.h"
#include "persistence/PCC/PCCHandles.h"
#include "persistence/SDDI/SDDIHandles.h"

#include <string>

namespace PCC
{
class IChildNodeFactory;
}

namespace SDD
{

class CNodeChange : public PCC::IConstCatalogVisitor
{
public:
    void visitFolder(const PCC::CCatalogFolderConstHandle& folder) override;

protected:
    CNodeChange() = default;

    // The search and the change: the result is set through the visitors of the derived class.
    void run(const PCC::CCatalogNode* node, const SDDI::CNodePropertySetHandle& changes);
    // Whether a name change (TAV_CATALOG_NODE_NAME) may be applied to this kind of node.
    virtual bool renames() const = 0;
    // A folder visited after the parent was found.
    virtual void visitChildFolder(const PCC::CCatalogFolderConstHandle& folder) = 0;
    bool hasParent() const { return !m_parent.isNull(); }

private:
    void change(PCC::IChildNodeFactory& factory);

    std::string m_name;
    PCC::CCatalogFolderConstHandle m_parent;
    SDDI::CNodePropertySetHandle m_changes;
};

} // namespace SDD
