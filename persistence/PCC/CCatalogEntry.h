// A leaf of a catalog tree: one stored item (a stitch pattern, a design, a file) of a storage
// place. Entries come from their own small-object pool: a directory listing makes one per file.
#pragma once

#include "ExternalSource/PrecompiledHeader/CSmallObjectPool.h"
#include "persistence/PCC/CCatalogNode.h"

namespace PCC
{

class CCatalogEntry : public CCatalogNode
{
    CSMALLOBJECTPOOL_DECLARE(CCatalogEntry)

public:
    CCatalogEntry(const std::string& name, CCatalogFolder* parent);
    explicit CCatalogEntry(CCatalogFolder* parent);
    // The name and copies of the other's properties; no parent, object id 0, size 0.
    CCatalogEntry(const CCatalogEntry& other);
    ~CCatalogEntry() override;

    // A copy from the entry pool.
    CCatalogEntry* clone() const;

    const char* getTypeName() const override { return "CatalogEntry"; }

    void accept(ICatalogVisitor* visitor) override;
    void acceptConst(IConstCatalogVisitor* visitor) const override;
    // Itself when the path is its name.
    CCatalogNodeHandle findNode(const std::string& path) override;
    CCatalogNodeConstHandle findConstNode(const std::string& path) const override;
    IChildNodeFactory* getChildNodeFactory() const override;
    bool isEntry() const override { return true; }

protected:
    void destroySelf() const override;
};

} // namespace PCC
