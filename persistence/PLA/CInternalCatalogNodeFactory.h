// The child node factory of every folder of an internal storage device, and of the catalog
// that holds a device's root folder. The master copy of its list is the folder catalog in
// storage (CChildNodeLoader): every change reloads the list, changes it and stores it back, and
// the next getChildren loads it again, so node objects are replaced at each load and clients
// keep theirs through their handles.
//
// A list whose catalog could not be read is never stored: a change of such a folder is refused,
// so a damaged or missing catalog is not overwritten by an empty or partial one. Names given
// for new nodes are checked as single path components first.
//
// Every operation but create holds the factory's re-entrant lock for its whole run, including
// the blocking waits on the storage handler. create runs on the "PLA" thread while the folder
// catalog is read, for the thread that holds the lock and waits; it takes no lock.
#pragma once

#include "persistence/PCC/IChildNodeFactory.h"
#include "persistence/SDDI/SDDIHandles.h"
#include "serialisation/SERI/IComplexTypeFactory.h"

#include <memory>
#include <string>

namespace PLA
{

class CChildNodeLoader;
class CInternalStorage;

class CInternalCatalogNodeFactory : public PCC::IChildNodeFactory, public SERI::IComplexTypeFactory
{
public:
    // filter may be empty (archive-based devices); device must not be null.
    CInternalCatalogNodeFactory(const SDDI::CNodePropertySetHandle& filter,
                                CInternalStorage* device);
    ~CInternalCatalogNodeFactory() override;

    void loadProperties(const PCC::CCatalogNode&, PARI::CRwParamSet&, int) override {}
    PCC::CCatalogNode* createEntry(const std::string& name) override;
    PCC::CCatalogNode* createFolder(const std::string& name) override;
    ChildList& getChildren() override;
    void releaseChildren() override;
    bool deleteFolder(const std::string& name) override;
    bool renameNode(PCC::CCatalogNode&, const std::string&) override { return false; }
    void attachFolder(PCC::CCatalogFolder* folder) override { m_ownerFolder = folder; }
    bool commit() override;
    virtual CInternalCatalogNodeFactory*
    createChildFactory(const SDDI::CNodePropertySetHandle& filter, CInternalStorage* device) = 0;

    // While a folder catalog is read: a new node of the class, or null for another class.
    SERI::IComplexType* create(const std::string& className) override;

    // Reads the list afresh from storage; false when the catalog could not be read.
    bool loadCatalog();
    // Reads the list afresh; true when a child has exactly this name.
    bool hasChild(const std::string& name);
    // The owner folder; null for a device's root factory.
    PCC::CCatalogFolder* getOwnerFolder() const { return m_ownerFolder; }
    // The object id of the catalog this factory keeps.
    uint16_t getCatalogId() const;
    bool isLoadFailed() const { return m_loadFailed; }

protected:
    CInternalStorage& device() const { return *m_device; }
    // The first child of exactly this name and kind, or none.
    PCC::CCatalogNodeHandle findChild(const std::string& name, bool entry) const;
    // Removes the node from the list, dropping the factory's reference.
    void removeChild(const PCC::CCatalogNode* node);
    // A fresh list for a change: false when the name is unusable, the catalog unreadable, or
    // (mustBeNew) a child of that name exists.
    bool prepareChange(const std::string& name, bool mustBeNew);

    ChildList m_children;

private:
    void indexChildren();

    bool m_notLoaded = true;
    bool m_loadFailed = false;
    SDDI::CNodePropertySetHandle m_propertyFilter;
    std::unique_ptr<CChildNodeLoader> m_loader;
    CInternalStorage* m_device;
    PCC::CCatalogFolder* m_ownerFolder = nullptr;
};

} // namespace PLA
