#include "persistence/PCC/CCatalogEntry.h"

#include "persistence/PCC/CCatalogFolder.h"
#include "persistence/PCC/ICatalogVisitor.h"
#include "persistence/PCC/IConstCatalogVisitor.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace PCC
{

CSMALLOBJECTPOOL_DEFINE(CCatalogEntry)

CCatalogEntry::CCatalogEntry(const std::string& name, CCatalogFolder* parent)
    : CCatalogNode(name, parent)
{
}

CCatalogEntry::CCatalogEntry(CCatalogFolder* parent) : CCatalogNode(parent) {}

CCatalogEntry::CCatalogEntry(const CCatalogEntry& other) : CCatalogNode()
{
    setName(other.getName());
    PARI::CRwParamSet* properties = new PARI::CRwParamSet;
    if (other.getPropertySet() != nullptr)
    {
        other.getPropertySet()->copyTo(*properties);
    }
    setPropertySet(properties);
}

CCatalogEntry::~CCatalogEntry() = default;

CCatalogEntry* CCatalogEntry::clone() const
{
    return new CCatalogEntry(*this);
}

void CCatalogEntry::accept(ICatalogVisitor* visitor)
{
    TCSI_ASSERT(visitor != nullptr);
    TCSI_ASSERT(getRefCount() > 0);
    visitor->visitEntry(CCatalogEntryHandle(this));
}

void CCatalogEntry::acceptConst(IConstCatalogVisitor* visitor) const
{
    TCSI_ASSERT(visitor != nullptr);
    // The temporary handle must not be the one whose release deletes the node.
    TCSI_ASSERT(getRefCount() > 0);
    visitor->visitEntry(CCatalogEntryConstHandle(this));
}

CCatalogNodeHandle CCatalogEntry::findNode(const std::string& path)
{
    return path == getName() ? CCatalogNodeHandle(this) : CCatalogNodeHandle();
}

CCatalogNodeConstHandle CCatalogEntry::findConstNode(const std::string& path) const
{
    return path == getName() ? CCatalogNodeConstHandle(this) : CCatalogNodeConstHandle();
}

IChildNodeFactory* CCatalogEntry::getChildNodeFactory() const
{
    const CCatalogFolder* parent = getParentFolder();
    return parent != nullptr ? parent->getChildNodeFactory() : nullptr;
}

void CCatalogEntry::destroySelf() const
{
    delete this;
}

} // namespace PCC
