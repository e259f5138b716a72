// Where a catalog folder's children come from. Each folder owns one factory; the factory keeps
// the live child list (one handle per child), produces it when asked (from a directory listing,
// a stored catalog, a container) and makes, deletes and renames children in the storage behind
// it. The tree itself keeps no contents.
//
// The factory's lock guards the child list: every folder operation that reads or changes the
// list holds it for its whole length, and so must a factory that changes its list from the
// device's thread. It is re-entrant, so one thread may take it again inside a folder operation.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMutex.h"
#include "persistence/PCC/PCCHandles.h"

#include <string>
#include <vector>

namespace PARI
{
class CRwParamSet;
class IParameterSet;
} // namespace PARI

namespace PCC
{

class IChildNodeFactory
{
public:
    using ChildList = std::vector<CCatalogNodeHandle>;

    IChildNodeFactory();
    virtual ~IChildNodeFactory();
    IChildNodeFactory(const IChildNodeFactory&) = delete;
    IChildNodeFactory& operator=(const IChildNodeFactory&) = delete;

    // Puts the node's property of that id (-1: all of them) into the set, when the factory can
    // produce it. The base produces nothing.
    virtual void loadProperties(const CCatalogNode& node, PARI::CRwParamSet& properties, int id);
    // Make a child, keep a handle to it in the list and return it; null when none was made.
    virtual CCatalogNode* createEntryWithProperties(const std::string& name,
                                                    const PARI::IParameterSet& properties) = 0;
    virtual CCatalogNode* createEntry(const std::string& name) = 0;
    // The new folder gets a factory of its own.
    virtual CCatalogNode* createFolder(const std::string& name) = 0;
    // The live list, produced when needed.
    virtual ChildList& getChildren() = 0;
    // Drops the factory's handle on every child and empties its lists.
    virtual void releaseChildren() = 0;
    virtual bool deleteEntry(const std::string& name) = 0;
    virtual bool deleteFolder(const std::string& name) = 0;
    // Renames the node's stored object and the node; the base cannot.
    virtual bool renameNode(CCatalogNode& node, const std::string& newName);
    // The folder this factory serves; new children take it as parent.
    virtual void attachFolder(CCatalogFolder* folder) = 0;
    // Makes changes of the catalog durable.
    virtual bool commit() = 0;

    CMutex& getLock() { return m_lock; }
    void lock() { m_lock.lock(); }
    void unlock() { m_lock.unlock(); }

private:
    CMutex m_lock;
};

} // namespace PCC
