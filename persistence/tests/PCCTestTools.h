// An in-memory child node factory for catalog tree tests: its list is the only storage, so a
// released list is gone. It records the property loads it is asked for and can supply
// properties that the nodes do not store, to show lazy loading.
#pragma once

#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CRwParamSet.h"
#include "persistence/PCC/CCatalogEntry.h"
#include "persistence/PCC/CCatalogFolder.h"
#include "persistence/PCC/IChildNodeFactory.h"
#include "runtime/OSSWin32/COSServiceMGR.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace pcctest
{

// Each folder of the tree has its own factory, which owns that folder's children through
// m_children. The log and the supply are borrowed pointers that createFolder hands down, so they
// must outlive any property load in the tree.
class CMemoryFactory : public PCC::IChildNodeFactory
{
public:
    // Property loads asked for, as "node name:id", shared by the whole tree.
    using LoadLog = std::vector<std::string>;
    // Properties the factory can supply, by node name.
    using Supply = std::map<std::string, std::vector<PARI::CParameterHandle>>;

    explicit CMemoryFactory(LoadLog* log = nullptr, Supply* supply = nullptr)
        : m_log(log), m_supply(supply)
    {
    }
    // The handles are let go under the lock, while the members they may reach still exist.
    ~CMemoryFactory() override { releaseChildren(); }

    void loadProperties(const PCC::CCatalogNode& node, PARI::CRwParamSet& properties,
                        int id) override
    {
        // Logged before the supply is looked at, so a request that finds nothing still shows.
        // Asking node "A" for id 5 adds "A:5".
        if (m_log != nullptr)
            m_log->push_back(node.getName() + ":" + std::to_string(id));
        if (m_supply == nullptr)
            return;
        auto found = m_supply->find(node.getName());
        if (found == m_supply->end())
            return;
        for (const PARI::CParameterHandle& parameter : found->second)
            if (id == -1 || parameter->getId() == id)
                properties.addParameter(parameter);
    }
    PCC::CCatalogNode* createEntryWithProperties(const std::string& name,
                                                 const PARI::IParameterSet& properties) override
    {
        // createEntry has released the lock on return, so the entry is already listed while its
        // properties are set one by one.
        PCC::CCatalogNode* entry = createEntry(name);
        for (const PARI::CParameterHandle& parameter : properties.snapshot())
            entry->setProperty(parameter);
        return entry;
    }
    PCC::CCatalogNode* createEntry(const std::string& name) override
    {
        CMutexGuard guard(getLock());
        // The list keeps the node and the caller gets a bare pointer. Names are not checked for
        // duplicates. The parent is m_folder as it stands now, so attachFolder has to come first.
        m_children.emplace_back(new PCC::CCatalogEntry(name, m_folder));
        return m_children.back().get();
    }
    PCC::CCatalogNode* createFolder(const std::string& name) override
    {
        CMutexGuard guard(getLock());
        m_children.emplace_back(
            new PCC::CCatalogFolder(name, m_folder, new CMemoryFactory(m_log, m_supply)));
        return m_children.back().get();
    }
    ChildList& getChildren() override { return m_children; }
    void releaseChildren() override
    {
        CMutexGuard guard(getLock());
        ChildList dropped;
        // m_children is empty before any node is let go. Declared after the guard, dropped is
        // destroyed first, so the nodes are released with the lock still held.
        dropped.swap(m_children);
    }
    bool deleteEntry(const std::string& name) override { return remove(name, true); }
    bool deleteFolder(const std::string& name) override { return remove(name, false); }
    void attachFolder(PCC::CCatalogFolder* folder) override { m_folder = folder; }
    bool commit() override
    {
        ++commits;
        return true;
    }

    // Counts for this factory alone: a commit on a subfolder's factory does not show here.
    int commits = 0;

private:
    bool remove(const std::string& name, bool entry)
    {
        CMutexGuard guard(getLock());
        auto found = std::find_if(m_children.begin(), m_children.end(),
                                  [&](const PCC::CCatalogNodeHandle& node) {
                                      // Name and kind must both match, so an entry and a folder
                                      // may share a name. With duplicates, the first in the list
                                      // goes.
                                      return node->getName() == name && node->isEntry() == entry;
                                  });
        if (found == m_children.end())
            return false;
        m_children.erase(found);
        return true;
    }

    ChildList m_children;
    PCC::CCatalogFolder* m_folder = nullptr;
    LoadLog* m_log;
    Supply* m_supply;
};

struct COSServicesFirst
{
    COSServicesFirst() { OSSWin32::COSServiceMGR::installDefault(); }
};

inline PCC::CCatalogFolderHandle makeRoot(const std::string& name,
                                          CMemoryFactory::LoadLog* log = nullptr,
                                          CMemoryFactory::Supply* supply = nullptr)
{
    // A static local is built once, on the first call, so the services are installed before the
    // first root exists and not again for later ones.
    static COSServicesFirst services;
    return PCC::CCatalogFolderHandle(
        new PCC::CCatalogFolder(name, nullptr, new CMemoryFactory(log, supply)));
}

inline PCC::CCatalogEntry* addEntry(const PCC::CCatalogFolderHandle& folder,
                                    const std::string& name)
{
    // The cast is unchecked and holds because CMemoryFactory::createEntry makes a CCatalogEntry.
    // The pointer owns nothing: the folder's list does.
    return static_cast<PCC::CCatalogEntry*>(folder->getChildNodeFactory()->createEntry(name));
}

inline PCC::CCatalogFolderHandle addFolder(const PCC::CCatalogFolderHandle& folder,
                                           const std::string& name)
{
    // The factory's list already holds this node, so the new handle must share one count with that
    // one, or the node would be deleted twice.
    return PCC::CCatalogFolderHandle(
        static_cast<PCC::CCatalogFolder*>(folder->getChildNodeFactory()->createFolder(name)));
}

// The declared type of value decides which CVariant is built, so a literal 1 becomes a number here
// and a truth value in makeBool.
inline PARI::CParameterPtr makeLong(int id, int32_t value)
{
    return PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
}

inline PARI::CParameterPtr makeString(int id, const std::string& value)
{
    return PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
}

inline PARI::CParameterPtr makeBool(int id, bool value)
{
    return PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
}

} // namespace pcctest
