#include "persistence/PCC/CCatalogFolder.h"

#include "parameters/PARI/EParameterId.h"
#include "persistence/PCC/ICatalogVisitor.h"
#include "persistence/PCC/IChildNodeFactory.h"
#include "persistence/PCC/IConstCatalogVisitor.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace PCC
{

CSMALLOBJECTPOOL_DEFINE(CCatalogFolder)

CCatalogFolder::CCatalogFolder(CCatalogFolder* parent, IChildNodeFactory* factory)
    : CCatalogFolder(std::string(), parent, factory)
{
}

CCatalogFolder::CCatalogFolder(const std::string& name, CCatalogFolder* parent,
                               IChildNodeFactory* factory)
    : CCatalogNode(name, parent), m_factory(factory)
{
    TCSI_ASSERT(factory != nullptr);
    factory->attachFolder(this);
}

CCatalogFolder::~CCatalogFolder()
{
    TCSI_ASSERT(m_counts.load() == 0);
    delete std::exchange(m_factory, nullptr);
}

IChildNodeFactory* CCatalogFolder::factory() const
{
    TCSI_ASSERT(m_factory != nullptr);
    return m_factory;
}

void CCatalogFolder::serializeAttributes(SERI::ISerContext& context)
{
    CCatalogNode::serializeAttributes(context);
    uint16_t folderId = getObjectId();
    SERI::declare(context, "FolderId", folderId);
    setObjectId(folderId);
}

void CCatalogFolder::accept(ICatalogVisitor* visitor)
{
    TCSI_ASSERT(visitor != nullptr);
    TCSI_ASSERT(getRefCount() > 0);
    visitor->visitFolder(CCatalogFolderHandle(this));
}

void CCatalogFolder::acceptConst(IConstCatalogVisitor* visitor) const
{
    TCSI_ASSERT(visitor != nullptr);
    // The temporary handle must not be the one whose release deletes the node.
    TCSI_ASSERT(getRefCount() > 0);
    visitor->visitFolder(CCatalogFolderConstHandle(this));
}

CCatalogNodeHandle CCatalogFolder::findNode(const std::string& path)
{
    const std::string::size_type slash = path.find('/');
    CCatalogNodeHandle child = findChildNode(path.substr(0, slash));
    if (child.isNull() || child->isEntry() || slash == std::string::npos)
    {
        return child;
    }
    return child->findNode(path.substr(slash + 1));
}

CCatalogNodeConstHandle CCatalogFolder::findConstNode(const std::string& path) const
{
    const std::string::size_type slash = path.find('/');
    CCatalogNodeConstHandle child = findConstChild(path.substr(0, slash));
    if (child.isNull() || child->isEntry() || slash == std::string::npos)
    {
        return child;
    }
    return child->findConstNode(path.substr(slash + 1));
}

void CCatalogFolder::addRef() const
{
    m_counts.fetch_add(kOneReference);
}

void CCatalogFolder::release() const
{
    // The release of the last reference takes a child reference in the same step when children
    // live, so that none of them can delete the folder while it drops its list.
    uint32_t old = m_counts.load();
    uint32_t next = 0;
    do
    {
        TCSI_ASSERT((old >> 16) != 0);
        const uint32_t children = old & kChildMask;
        next = ((old >> 16) == 1 && children != 0) ? children + 1 : old - kOneReference;
    } while (!m_counts.compare_exchange_weak(old, next));
    if (next == 0)
    {
        delete this;
    }
    else if ((old >> 16) == 1)
    {
        destroySelf();
    }
}

uint16_t CCatalogFolder::getRefCount() const
{
    return static_cast<uint16_t>(m_counts.load() >> 16);
}

void CCatalogFolder::addChildRef() const
{
    TCSI_ASSERT((m_counts.fetch_add(1) & kChildMask) != kChildMask);
}

void CCatalogFolder::releaseChildRef() const
{
    const uint32_t old = m_counts.fetch_sub(1);
    TCSI_ASSERT((old & kChildMask) != 0);
    if (old == 1)
    {
        delete this;
    }
}

uint16_t CCatalogFolder::getChildRefCount() const
{
    return static_cast<uint16_t>(m_counts.load() & kChildMask);
}

void CCatalogFolder::destroySelf() const
{
    // Reached from release with the last reference gone and one child reference of its own:
    // children that nobody else holds go now; the last child reference to go deletes the folder.
    {
        CMutexGuard guard(factory()->getLock());
        factory()->releaseChildren();
    }
    releaseChildRef();
}

bool CCatalogFolder::needsSorting(int sortKey, bool ascending)
{
    return sortKey != -1 && !(sortKey == PARI::TAV_CATALOG_NODE_INDEX && ascending);
}

template <class Handle>
void CCatalogFolder::sortNodes(std::vector<Handle>& nodes, int sortKey, bool ascending)
{
    // Each node's key is taken once: a property may come from the factory or be made anew.
    struct Keyed
    {
        Handle node;
        std::string name;
        PARI::CParameterPtr property;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(nodes.size());
    for (Handle& node : nodes)
    {
        Keyed item{std::move(node), std::string(), PARI::CParameterPtr()};
        if (sortKey == PARI::TAV_CATALOG_NODE_NAME)
        {
            item.name = item.node->getName();
            for (char& c : item.name)
            {
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            }
        }
        else
        {
            item.property = item.node->getProperty(sortKey);
        }
        keyed.push_back(std::move(item));
    }
    auto precedes = [sortKey](const Keyed& a, const Keyed& b) {
        if (sortKey == PARI::TAV_CATALOG_NODE_NAME)
        {
            // As unsigned bytes: a name that begins the other sorts first.
            return std::lexicographical_compare(
                a.name.begin(), a.name.end(), b.name.begin(), b.name.end(), [](char x, char y) {
                    return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
                });
        }
        if (b.property.isNull())
        {
            return false;
        }
        if (a.property.isNull())
        {
            return true;
        }
        return a.property->isLess(b.property.get());
    };
    // A stable merge sort stays within bounds even if a comparison were inconsistent.
    if (ascending)
    {
        std::stable_sort(keyed.begin(), keyed.end(), precedes);
    }
    else
    {
        std::stable_sort(keyed.begin(), keyed.end(),
                         [&precedes](const Keyed& a, const Keyed& b) { return precedes(b, a); });
    }
    for (std::size_t i = 0; i < nodes.size(); ++i)
    {
        nodes[i] = std::move(keyed[i].node);
    }
}

void CCatalogFolder::getSortedChildren(int sortKey, bool ascending,
                                       std::vector<CCatalogNodeHandle>& out) const
{
    CMutexGuard guard(factory()->getLock());
    std::vector<CCatalogNodeHandle> nodes = factory()->getChildren();
    if (needsSorting(sortKey, ascending))
    {
        sortNodes(nodes, sortKey, ascending);
    }
    out.clear();
    out.reserve(nodes.size());
    for (CCatalogNodeHandle& node : nodes)
    {
        out.push_back(std::move(node));
    }
}

CCatalogFolder::CCatalogConstIterator CCatalogFolder::getConstIterator(int sortKey,
                                                                       bool ascending) const
{
    CMutexGuard guard(factory()->getLock());
    const IChildNodeFactory::ChildList& live = factory()->getChildren();
    std::vector<CCatalogNodeConstHandle> nodes(live.begin(), live.end());
    if (needsSorting(sortKey, ascending))
    {
        sortNodes(nodes, sortKey, ascending);
    }
    return CCatalogConstIterator(std::move(nodes));
}

bool CCatalogFolder::hasNext(const CCatalogConstIterator& iterator) const
{
    return iterator.m_position < iterator.m_nodes.size();
}

CCatalogNodeConstHandle CCatalogFolder::nextConst(CCatalogConstIterator& iterator) const
{
    CMutexGuard guard(factory()->getLock());
    if (iterator.m_position >= iterator.m_nodes.size())
    {
        return CCatalogNodeConstHandle();
    }
    return iterator.m_nodes[iterator.m_position++];
}

std::size_t CCatalogFolder::sortChildren(int sortKey, bool ascending)
{
    CMutexGuard guard(factory()->getLock());
    if (sortKey == -1 || (sortKey == m_lastSortKey && ascending == m_lastSortAscending))
    {
        return 0;
    }
    sortNodes(factory()->getChildren(), sortKey, ascending);
    m_lastSortKey = sortKey;
    m_lastSortAscending = ascending;
    return 0;
}

CCatalogNodeHandle CCatalogFolder::next(std::size_t& position)
{
    CMutexGuard guard(factory()->getLock());
    const IChildNodeFactory::ChildList& live = factory()->getChildren();
    if (position >= live.size())
    {
        return CCatalogNodeHandle();
    }
    return live[position++];
}

unsigned CCatalogFolder::getChildCount() const
{
    CMutexGuard guard(factory()->getLock());
    return static_cast<unsigned>(factory()->getChildren().size());
}

bool CCatalogFolder::hasSubFolders() const
{
    CMutexGuard guard(factory()->getLock());
    const IChildNodeFactory::ChildList& live = factory()->getChildren();
    return std::any_of(live.begin(), live.end(), [](const CCatalogNodeHandle& node) {
        return dynamic_cast<const CCatalogFolder*>(node.get()) != nullptr;
    });
}

CCatalogNode* CCatalogFolder::findChild(const std::string& name) const
{
    CMutexGuard guard(factory()->getLock());
    for (const CCatalogNodeHandle& node : factory()->getChildren())
    {
        if (!node.isNull() && node->getName() == name)
        {
            return node.get();
        }
    }
    return nullptr;
}

CCatalogNodeHandle CCatalogFolder::findChildNode(const std::string& name)
{
    CMutexGuard guard(factory()->getLock());
    return CCatalogNodeHandle(findChild(name));
}

CCatalogNodeConstHandle CCatalogFolder::findConstChild(const std::string& name) const
{
    CMutexGuard guard(factory()->getLock());
    return CCatalogNodeConstHandle(findChild(name));
}

} // namespace PCC
