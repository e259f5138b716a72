// A folder of a catalog tree. Its children live in its child node factory, which it owns; the
// folder only reads, sorts and searches that list, always under the factory's lock.
//
// Lifetime: handles count references, children count child references. When the last handle
// goes, the folder asks its factory to drop its children; it is deleted once both counts are 0,
// so a child that a client still holds keeps its (now empty) folder alive and the last such
// child to go deletes it. The two counts change together in one atomic word, so exactly one
// release deletes the folder. Folders come from their own small-object pool. Any thread.
#pragma once

#include "ExternalSource/PrecompiledHeader/CSmallObjectPool.h"
#include "persistence/PCC/CCatalogNode.h"

#include <atomic>
#include <cstddef>
#include <vector>

namespace PCC
{

class CCatalogFolder : public CCatalogNode
{
    CSMALLOBJECTPOOL_DECLARE(CCatalogFolder)

public:
    // A copy of a folder's child list, taken with references, to walk without the lock while
    // the factory changes or replaces the list. A copied iterator starts at the beginning.
    class CCatalogConstIterator
    {
    public:
        CCatalogConstIterator() = default;
        explicit CCatalogConstIterator(std::vector<CCatalogNodeConstHandle> nodes)
            : m_nodes(std::move(nodes))
        {
        }
        CCatalogConstIterator(const CCatalogConstIterator& other)
            : m_position(0), m_nodes(other.m_nodes)
        {
        }
        CCatalogConstIterator& operator=(const CCatalogConstIterator& other)
        {
            m_nodes = other.m_nodes;
            m_position = 0;
            return *this;
        }
        virtual ~CCatalogConstIterator() = default;

    private:
        friend class CCatalogFolder;
        std::size_t m_position = 0;
        std::vector<CCatalogNodeConstHandle> m_nodes;
    };

    // The factory must not be null; the folder owns it from here on.
    CCatalogFolder(CCatalogFolder* parent, IChildNodeFactory* factory);
    CCatalogFolder(const std::string& name, CCatalogFolder* parent, IChildNodeFactory* factory);
    ~CCatalogFolder() override;

    const char* getTypeName() const override { return "CatalogFolder"; }
    void serializeAttributes(SERI::ISerContext& context) override;

    void accept(ICatalogVisitor* visitor) override;
    void acceptConst(IConstCatalogVisitor* visitor) const override;
    // "a" finds the child a, "a/b" the child b of the folder a; text after an entry's name is
    // ignored; "a/" finds nothing.
    CCatalogNodeHandle findNode(const std::string& path) override;
    CCatalogNodeConstHandle findConstNode(const std::string& path) const override;
    IChildNodeFactory* getChildNodeFactory() const override { return m_factory; }
    bool isEntry() const override { return false; }
    void addRef() const override;
    void release() const override;
    uint16_t getRefCount() const override;
    void addChildRef() const override;
    void releaseChildRef() const override;
    uint16_t getChildRefCount() const;

    // Sort requests: a property id or -1, and a direction. Key -1, and key
    // TAV_CATALOG_NODE_INDEX ascending, keep the factory's natural order. Otherwise names (key
    // TAV_CATALOG_NODE_NAME) compare without regard to letter case; other properties by value,
    // with nodes lacking the property first in ascending order.
    void getSortedChildren(int sortKey, bool ascending, std::vector<CCatalogNodeHandle>& out) const;
    CCatalogConstIterator getConstIterator(int sortKey, bool ascending) const;
    bool hasNext(const CCatalogConstIterator& iterator) const;
    // The node at the iterator's position, then advances; empty at the end.
    CCatalogNodeConstHandle nextConst(CCatalogConstIterator& iterator) const;
    // Sorts the live list in place, unless the key is -1 or the last key and direction
    // repeat; returns the position of the first child.
    std::size_t sortChildren(int sortKey, bool ascending);
    // The live list's node at position, then advances; empty at the end.
    CCatalogNodeHandle next(std::size_t& position);
    unsigned getChildCount() const;
    bool hasSubFolders() const;
    // The first child in list order with exactly that name, or none.
    CCatalogNode* findChild(const std::string& name) const;
    CCatalogNodeHandle findChildNode(const std::string& name);
    CCatalogNodeConstHandle findConstChild(const std::string& name) const;

protected:
    void destroySelf() const override;

private:
    static constexpr uint32_t kOneReference = 0x10000;
    static constexpr uint32_t kChildMask = 0xFFFF;

    static bool needsSorting(int sortKey, bool ascending);
    template <class Handle>
    static void sortNodes(std::vector<Handle>& nodes, int sortKey, bool ascending);

    IChildNodeFactory* factory() const;

    // Both counts in one word, references in the high half and child references in the low
    // half: the folder is deleted by whichever release brings the word to 0, so a last handle
    // and a last child going on two threads at once cannot both delete it.
    mutable std::atomic<uint32_t> m_counts{0};
    bool m_lastSortAscending = true;
    int32_t m_lastSortKey = -1;
    IChildNodeFactory* m_factory;
};

} // namespace PCC
