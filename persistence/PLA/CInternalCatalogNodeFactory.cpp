/*
 * Keeps the child list of one catalog folder, or of the device's top catalog, and loads and stores
 * it as one object through the device's storage handler. Readers go through getChildren, which
 * loads on demand, filters and numbers the nodes. Changes first reload the full list, alter
 * m_children and then call commit, so a filtered list is not what gets stored. m_notLoaded makes
 * the next getChildren read again, and m_loadFailed bars commit after a failed load. Public
 * operations hold the lock and call each other under it, so it must be re-enterable by the same
 * thread.
 */
#include "persistence/PLA/CInternalCatalogNodeFactory.h"

#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CRwParamSet.h"
#include "parameters/PARI/EParameterId.h"
#include "persistence/FSAI/CNodeName.h"
#include "persistence/PCC/CCatalogEntry.h"
#include "persistence/PCC/CCatalogFolder.h"
#include "persistence/PLA/CChildNodeLoader.h"
#include "persistence/PLA/CInternalStorage.h"
#include "persistence/PLA/CStorageHandler.h"
#include "persistence/PLAI/CAccessSynch.h"
#include "persistence/SDDI/CNodePropertySet.h"
#include "serialisation/EXMI/CTAV_DataError.h"
#include "serialisation/EXMI/IExmMGR.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>

namespace PLA
{

CInternalCatalogNodeFactory::CInternalCatalogNodeFactory(const SDDI::CNodePropertySetHandle& filter,
                                                         CInternalStorage* device)
    : m_propertyFilter(filter), m_device(device)
{
    TCSI_ASSERT(device != nullptr);
    // The loader works on m_children itself: loadCatalog finds the nodes there after a load, and
    // commit stores what stands there.
    m_loader = std::make_unique<CChildNodeLoader>(m_children, device->getCatalogClass(), this);
}

CInternalCatalogNodeFactory::~CInternalCatalogNodeFactory()
{
    releaseChildren();
}

uint16_t CInternalCatalogNodeFactory::getCatalogId() const
{
    // Without an owner folder this is the device's top catalog. The id is asked for anew on each
    // call because a folder gets its id after it is constructed.
    return m_ownerFolder != nullptr ? m_ownerFolder->getObjectId() : m_device->getParentCatalogId();
}

void CInternalCatalogNodeFactory::releaseChildren()
{
    CMutexGuard guard(getLock());
    // The nodes go after the list is empty: a folder's release may reach back into its factory.
    ChildList dropped;
    dropped.swap(m_children);
    m_notLoaded = true;
}

// Reads the complete stored list, unfiltered and unnumbered. m_notLoaded stays true even on
// success, so a list loaded for a check or a change is not handed out by getChildren, which loads
// again and then filters.
bool CInternalCatalogNodeFactory::loadCatalog()
{
    CMutexGuard guard(getLock());
    releaseChildren();
    const uint16_t id = getCatalogId();
    // A folder without an id has no catalog to load: its readers refuse one, so only a catalog
    // made in memory can get here.
    if (id == 0)
    {
        m_loadFailed = true;
        return false;
    }
    m_loader->setObjectId(id);
    const bool loaded = m_device->getStorageHandler()->loadObject(m_loader.get());
    if (!loaded)
        releaseChildren();
    m_loadFailed = !loaded;
    return loaded;
}

PCC::IChildNodeFactory::ChildList& CInternalCatalogNodeFactory::getChildren()
{
    CMutexGuard guard(getLock());
    if (!m_notLoaded)
        return m_children;
    releaseChildren();
    const bool loaded = loadCatalog();
    // Set after loadCatalog, which turns the flag on through releaseChildren. It is cleared on
    // failure too, so further calls return the empty list without loading and reporting again
    // until something marks the list as not loaded.
    m_notLoaded = false;
    if (loaded)
    {
        indexChildren();
    }
    else if (EXMI::IExmMGR* manager = EXMI::IExmMGR::getInstance())
    {
        const std::string text = m_ownerFolder == nullptr
                                     ? std::string("Catalog was not loaded")
                                     : "Catalog " + m_ownerFolder->getName() + " was not loaded";
        manager->throwException(new EXMI::CTAV_DataError(text.c_str(), 1));
    }
    return m_children;
}

// Drops the entries that do not match the filter and numbers the rest from 1 without gaps; folders
// stay whatever the filter says. With entry A not matching, entry B matching and folder C, B gets
// 1 and C gets 2.
void CInternalCatalogNodeFactory::indexChildren()
{
    ChildList kept;
    int32_t index = 1;
    for (PCC::CCatalogNodeHandle& node : m_children)
    {
        if (node->isEntry() && !m_propertyFilter.isNull() &&
            !node->matchesProperties(m_propertyFilter->getParameterSet()))
            continue;
        node->setProperty(PARI::CParameterPtr(
            new PARI::CParameter(PARI::TAV_CATALOG_NODE_INDEX, new PARI::CVariant(index))));
        ++index;
        kept.push_back(std::move(node));
    }
    ChildList dropped;
    dropped.swap(m_children);
    m_children = std::move(kept);
}

bool CInternalCatalogNodeFactory::hasChild(const std::string& name)
{
    CMutexGuard guard(getLock());
    // Looks at the stored list, so entries hidden by the filter are found as well. A failed load
    // leaves the list empty and the answer is false.
    static_cast<void>(loadCatalog());
    return std::any_of(
        m_children.begin(), m_children.end(),
        [&name](const PCC::CCatalogNodeHandle& node) { return node->getName() == name; });
}

// Call with the lock held. On true, m_children is the complete stored list, ready to be altered
// and committed. With mustBeNew a name is refused whether an entry or a folder has it.
bool CInternalCatalogNodeFactory::prepareChange(const std::string& name, bool mustBeNew)
{
    if (!FSAI::CNodeName::isSafe(name) || !loadCatalog())
        return false;
    return !mustBeNew || std::none_of(m_children.begin(), m_children.end(),
                                      [&name](const PCC::CCatalogNodeHandle& node) {
                                          return node->getName() == name;
                                      });
}

// Searches m_children as it stands, so the caller loads it first. The kind must match too: an
// entry of the same name is not returned for a folder. A null handle means not found.
PCC::CCatalogNodeHandle CInternalCatalogNodeFactory::findChild(const std::string& name,
                                                               bool entry) const
{
    for (const PCC::CCatalogNodeHandle& node : m_children)
        if (node->getName() == name && node->isEntry() == entry)
            return node;
    return PCC::CCatalogNodeHandle();
}

void CInternalCatalogNodeFactory::removeChild(const PCC::CCatalogNode* node)
{
    auto found =
        std::find_if(m_children.begin(), m_children.end(),
                     [node](const PCC::CCatalogNodeHandle& child) { return child.get() == node; });
    if (found == m_children.end())
        return;
    // Keeps the node alive until the list has been altered, as its release may reach back into
    // this factory.
    PCC::CCatalogNodeHandle dropped = std::move(*found);
    m_children.erase(found);
}

PCC::CCatalogNode* CInternalCatalogNodeFactory::createEntry(const std::string& name)
{
    PARI::CRwParamSet none;
    return createEntryWithProperties(name, none);
}

// Stores m_children as the whole catalog and waits for the outcome. The lock is held throughout,
// so the list cannot change through this class while it is being written.
bool CInternalCatalogNodeFactory::commit()
{
    CMutexGuard guard(getLock());
    // A list that could not be read stands for nothing: storing it would wipe the stored one.
    if (m_loadFailed)
        return false;
    // A catalog just made in memory was never loaded, so its loader has no id yet.
    if (m_loader->getObjectId() == 0)
        m_loader->setObjectId(getCatalogId());
    PLAI::CAccessSynch synch;
    m_device->getStorageHandler()->storeObject(m_loader.get(), &synch);
    // Set whatever the outcome: the next getChildren reads what is really stored, and a change
    // that failed to be stored disappears from the list.
    m_notLoaded = true;
    synch.wait();
    return synch.isSucceeded();
}

PCC::CCatalogNode* CInternalCatalogNodeFactory::createFolder(const std::string& name)
{
    CMutexGuard guard(getLock());
    if (!prepareChange(name, true))
        return nullptr;
    const uint16_t id = m_device->assignCatalogObjectId();
    if (id == 0)
        return nullptr;
    CInternalCatalogNodeFactory* childFactory = createChildFactory(m_propertyFilter, m_device);
    PCC::CCatalogFolderHandle folder(new PCC::CCatalogFolder(name, m_ownerFolder, childFactory));
    // Must precede the child's commit, which takes its catalog id from the owner folder.
    folder->setObjectId(id);
    // The child's empty catalog is stored first, so the parent never lists a folder without one.
    if (!childFactory->commit())
        return nullptr;
    m_children.emplace_back(folder.get());
    if (!commit())
    {
        // The parent does not list the folder, so the catalog stored for it is taken away again;
        // otherwise nothing would refer to it.
        PLAI::CAccessSynch synch;
        m_device->getStorageHandler()->deleteObject(m_device->getCatalogClass(), id, &synch);
        synch.wait();
        return nullptr;
    }
    // The reference in m_children keeps the node alive after the local handle goes. The next
    // reload drops that reference, so a caller that keeps the node needs its own handle.
    return folder.get();
}

bool CInternalCatalogNodeFactory::deleteFolder(const std::string& name)
{
    CMutexGuard guard(getLock());
    if (!loadCatalog())
        return false;
    PCC::CCatalogNodeHandle child = findChild(name, false);
    if (!child.isNull())
    {
        auto* folderFactory =
            dynamic_cast<CInternalCatalogNodeFactory*>(child->getChildNodeFactory());
        // A folder that still lists anything keeps it: its entries would be left unreachable.
        if (folderFactory != nullptr)
        {
            // The parent's lock is already held here; other code taking both must keep the order
            // parent, then child.
            CMutexGuard childGuard(folderFactory->getLock());
            // A child catalog that cannot be loaded counts as empty, so a folder with an
            // unreadable catalog can still be deleted.
            const bool empty = !folderFactory->loadCatalog() || folderFactory->m_children.empty();
            folderFactory->releaseChildren();
            if (!empty)
                return false;
        }
        PLAI::CAccessSynch synch;
        m_device->getStorageHandler()->deleteObject(m_device->getCatalogClass(),
                                                    child->getObjectId(), &synch);
        m_notLoaded = true;
        synch.wait();
        // The parent's list is left as stored when the child's catalog could not be deleted, so
        // the folder stays listed.
        if (!synch.isSucceeded())
            return false;
        removeChild(child.get());
    }
    // Also reached when no folder has the name: the unchanged list is stored again, and the result
    // tells only whether that worked.
    return commit();
}

// Makes the element for a class name met while a catalog is loaded. A folder gets its own factory
// with the same filter and device, whose list is loaded only when asked for, so loading one
// catalog does not pull in the whole tree.
SERI::IComplexType* CInternalCatalogNodeFactory::create(const std::string& className)
{
    if (className == "CatalogFolder")
    {
        PCC::CCatalogNodeHandle folder(
            new PCC::CCatalogFolder(m_ownerFolder, createChildFactory(m_propertyFilter, m_device)));
        return new CChildNodeLoader::CElement(folder);
    }
    if (className == "CatalogEntry")
        return new CChildNodeLoader::CElement(
            PCC::CCatalogNodeHandle(new PCC::CCatalogEntry(m_ownerFolder)));
    // An unknown class name gives an element without a node that carries the name, not a null
    // pointer.
    return new CChildNodeLoader::CElement(PCC::CCatalogNodeHandle(), className.c_str());
}

} // namespace PLA
