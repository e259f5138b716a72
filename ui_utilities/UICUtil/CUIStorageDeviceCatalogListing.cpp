// The browsing face of the storage-device catalog: which folder is shown, which of its nodes are
// listed (filter, callback) and in what order, which item is selected and how the selection
// reacts, and the catalog as the value model of a list widget. The listing is rebuilt lazily, on
// the first read after a change. Catalog thread.
#include "ui_utilities/UICUtil/CUIStorageDeviceCatalog.h"

#include "parameters/PARI/EParameterId.h"
#include "persistence/PCC/CCatalogEntry.h"
#include "persistence/PCC/CCatalogFolder.h"
#include "persistence/PCC/CCatalogWalker.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace UICUtil
{

namespace
{

bool hasValue(const PARI::CParameterPtr& parameter)
{
    return PARI::CParameter::hasValue(parameter, PARI::TEMP, true);
}

// The rule both node and entry filters share; missing is what a node without the property
// answers.
bool matches(const PCC::CCatalogNode* node, const PARI::CParameterPtr& parameter, bool missing)
{
    if (parameter.isNull())
        return true;
    if (node == nullptr)
        return false;
    const PARI::CParameterPtr property = node->getProperty(parameter->getId());
    if (property.isNull())
        return missing;
    if (parameter->getId() == PARI::TAV_THUMBNAIL)
        return hasValue(property) == hasValue(parameter);
    return property->isEqual(parameter.get());
}

} // namespace

void CUIStorageDeviceCatalog::CNodeList::setFolder(const CFolderHandle& folder,
                                                   CUIStorageDeviceCatalog* catalog)
{
    TCSI_ASSERT(catalog != nullptr);
    m_folder = folder;
    m_catalog = catalog;
    m_nodes.clear();
    m_stale = true;
}

void CUIStorageDeviceCatalog::CNodeList::build()
{
    m_stale = false;
    m_nodes.clear();
    if (m_folder.isNull() || m_catalog == nullptr)
        return;
    std::vector<PCC::CCatalogNodeHandle> children;
    m_folder->getSortedChildren(m_catalog->m_sortProperty, m_catalog->m_sortAscending, children);
    m_nodes.reserve(children.size());
    ICatalogCB* callback = m_catalog->m_catalogCB;
    CCheckCatalogNodeType check;
    for (const PCC::CCatalogNodeHandle& child : children)
    {
        if (!nodeMatchesFilter(child, m_catalog->m_filter))
            continue;
        if (callback != nullptr)
        {
            const CEntryHandle entry = check.asEntry(child);
            const bool listed = !entry.isNull() ? callback->acceptEntry(entry)
                                                : callback->acceptFolder(check.asFolder(child));
            if (!listed)
                continue;
        }
        m_nodes.push_back(child);
    }
}

std::size_t CUIStorageDeviceCatalog::CNodeList::size()
{
    if (m_stale)
        build();
    return m_nodes.size();
}

CUIStorageDeviceCatalog::CNodeHandle CUIStorageDeviceCatalog::CNodeList::at(std::size_t index)
{
    if (m_stale)
        build();
    return m_nodes.at(index);
}

CUIStorageDeviceCatalog::CNodeHandle CUIStorageDeviceCatalog::CNodeList::front()
{
    if (m_stale)
        build();
    return m_nodes.front();
}

bool CUIStorageDeviceCatalog::CNodeList::empty()
{
    if (m_stale)
        build();
    return m_nodes.empty();
}

CUIStorageDeviceCatalog::CNodeList::Nodes::iterator CUIStorageDeviceCatalog::CNodeList::begin()
{
    if (m_stale)
        build();
    return m_nodes.begin();
}

CUIStorageDeviceCatalog::CNodeList::Nodes::iterator CUIStorageDeviceCatalog::CNodeList::end()
{
    if (m_stale)
        build();
    return m_nodes.end();
}

void CUIStorageDeviceCatalog::CNodeList::erase(Nodes::iterator position)
{
    m_nodes.erase(position);
}

void CUIStorageDeviceCatalog::CNodeList::clear()
{
    m_nodes.clear();
    m_folder = CFolderHandle();
}

bool CUIStorageDeviceCatalog::nodeMatchesFilter(const CNodeHandle& node,
                                                const PARI::CParameterPtr& parameter)
{
    return matches(node.get(), parameter, false);
}

bool CUIStorageDeviceCatalog::entryMatchesFilter(const CEntryHandle& entry,
                                                 const PARI::CParameterPtr& parameter)
{
    // Patterns stored before the sideways flag existed have none: they move straight.
    bool missing = false;
    if (!parameter.isNull() && parameter->getId() == PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION)
    {
        const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
        missing = value == nullptr || value->isEmpty() || (value->isBool() && !value->getBool());
    }
    return matches(entry.get(), parameter, missing);
}

bool CUIStorageDeviceCatalog::entryMatchesFilterSet(const CEntryHandle& entry,
                                                    const PARI::CReadParamSet& set)
{
    for (const PARI::CParameterHandle& parameter : set.snapshot())
    {
        if (!entryMatchesFilter(entry, PARI::CParameterPtr(parameter)))
            return false;
    }
    return true;
}

void CUIStorageDeviceCatalog::setCurrentFolder(const CFolderHandle& folder)
{
    const bool changed =
        m_currentFolder.isNull() ? !folder.isNull() : folder.get() != m_currentFolder.get();
    if (!changed)
        return;
    m_currentFolder = folder;
    m_selectedIndex = -1;
    refreshListing();
}

void CUIStorageDeviceCatalog::refreshListing()
{
    m_parentFolder = CFolderHandle();
    if (!m_currentFolder.isNull() && m_currentFolder->getParentFolder() != nullptr)
        m_parentFolder = m_currentFolder->getParent();
    releaseItemModels();
    m_listing.setFolder(m_currentFolder, this);
    if (m_catalogCB != nullptr)
        m_catalogCB->onFolderChanged(m_currentFolder);
    notifyObservers();
    if (m_goToParentModel)
        m_goToParentModel->notifyObservers();
    if (m_hasEntriesModel)
        m_hasEntriesModel->notifyObservers();
    for (CModelFilterResult* model : m_filterResultModels)
        model->invalidate();
    if (m_selectedFolderModel)
        m_selectedFolderModel->update(m_folderTextProperty);
}

void CUIStorageDeviceCatalog::releaseItemModels()
{
    std::vector<CNodePresentationModel*> models;
    models.swap(m_itemModels);
    for (CNodePresentationModel* model : models)
        model->release();
}

void CUIStorageDeviceCatalog::removeFromListing(const char* name)
{
    if (name == nullptr)
        return;
    for (auto it = m_listing.begin(); it != m_listing.end(); ++it)
    {
        if ((*it)->getName() == name)
        {
            m_listing.erase(it);
            m_selectedIndex = -1;
            notifyObservers();
            if (m_goToParentModel)
                m_goToParentModel->notifyObservers();
            if (m_hasEntriesModel)
                m_hasEntriesModel->notifyObservers();
            return;
        }
    }
}

CUIStorageDeviceCatalog::CNodeHandle CUIStorageDeviceCatalog::getNodeAt(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_listing.size())
        return CNodeHandle();
    return m_listing.at(static_cast<std::size_t>(index));
}

int CUIStorageDeviceCatalog::indexOfNode(const CNodeHandle& node)
{
    if (m_currentFolder.isNull())
        return -1;
    int index = 0;
    for (const CNodeHandle& listed : m_listing)
    {
        if (listed.get() == node.get())
            return index;
        ++index;
    }
    return -1;
}

int CUIStorageDeviceCatalog::indexOfName(const std::string& name)
{
    if (m_currentFolder.isNull())
        return -1;
    int index = 0;
    for (const CNodeHandle& listed : m_listing)
    {
        if (listed->getName() == name)
            return index;
        ++index;
    }
    return -1;
}

bool CUIStorageDeviceCatalog::hasEntries()
{
    for (const CNodeHandle& listed : m_listing)
    {
        if (listed->isEntry())
            return true;
    }
    return false;
}

int CUIStorageDeviceCatalog::countMatchingEntries(const PARI::CParameterPtr& parameter)
{
    if (m_currentFolder.isNull())
        return 0;
    std::vector<PCC::CCatalogNodeHandle> children;
    m_currentFolder->getSortedChildren(-1, true, children);
    int count = 0;
    for (const PCC::CCatalogNodeHandle& child : children)
    {
        if (child->isEntry() && nodeMatchesFilter(child, parameter))
            ++count;
    }
    return count;
}

void CUIStorageDeviceCatalog::setFilterParameter(const PARI::CParameterPtr& parameter)
{
    if (m_filter.isNull() && parameter.isNull())
        return;
    m_filter = parameter;
    m_selectedIndex = -1;
    refreshListing();
}

void CUIStorageDeviceCatalog::setFilterParameters(const PARI::CParameterPtr& parameter)
{
    if (parameter.isNull())
        m_filterSet.clear();
    else if (hasValue(parameter))
        m_filterSet.addParameter(parameter);
    else
        m_filterSet.removeParameter(parameter->getId());
    refreshListing();
}

void CUIStorageDeviceCatalog::setSortMode(int property, bool ascending)
{
    if (property == m_sortProperty && ascending == m_sortAscending)
        return;
    m_sortProperty = property;
    m_sortAscending = ascending;
    m_selectedIndex = -1;
    refreshListing();
}

void CUIStorageDeviceCatalog::selectIndex(int index)
{
    if (index == m_selectedIndex)
        return;
    m_selectedIndex = index;
    notifyObservers();
}

bool CUIStorageDeviceCatalog::isSelectable(const CEntryHandle& entry)
{
    return entryMatchesFilter(entry, m_filter) && entryMatchesFilterSet(entry, m_filterSet);
}

CUIStorageDeviceCatalog::CEntryHandle
CUIStorageDeviceCatalog::selectEntryByKey(const PARI::CParameterPtr& key, bool notify)
{
    CEntryHandle result;
    if (!m_rootFolder.isNull() && !key.isNull())
    {
        PCC::CCatalogWalker walker;
        const CEntryHandle found = walker.walk(PCC::CCatalogFolderConstHandle(m_rootFolder), key);
        if (!found.isNull() && isSelectable(found))
        {
            result = found;
            if (found->getParentFolder() != nullptr)
                setCurrentFolder(found->getParent());
            if (isEnabled())
            {
                selectIndex(indexOfName(found->getName()));
                if (notify && m_catalogCB != nullptr)
                    found->acceptConst(m_catalogCB);
            }
        }
    }
    if (result.isNull())
        selectIndex(-1);
    return result;
}

CUIStorageDeviceCatalog::CEntryHandle
CUIStorageDeviceCatalog::selectListedEntry(const PARI::CParameterPtr& key, bool notify)
{
    CEntryHandle result;
    if (!m_currentFolder.isNull() && !key.isNull() && isEnabled())
    {
        CCheckCatalogNodeType check;
        int index = 0;
        for (const CNodeHandle& listed : m_listing)
        {
            const PARI::CParameterPtr property = listed->getProperty(key->getId());
            if (!property.isNull() && property->isEqual(key.get()))
            {
                const CEntryHandle entry = check.asEntry(listed);
                if (!entry.isNull() && entryMatchesFilterSet(entry, m_filterSet))
                {
                    result = entry;
                    break;
                }
            }
            ++index;
        }
        if (!result.isNull())
        {
            selectIndex(index);
            if (notify && m_catalogCB != nullptr)
                result->acceptConst(m_catalogCB);
        }
    }
    if (result.isNull())
        selectIndex(-1);
    return result;
}

float CUIStorageDeviceCatalog::getMaximum()
{
    if (m_currentFolder.isNull())
        return -1.0F;
    return static_cast<float>(m_listing.size()) - 1.0F;
}

UIF::CUIFPresentationModel* CUIStorageDeviceCatalog::getItem(float value)
{
    const int index = static_cast<int>(value);
    for (CNodePresentationModel* model : m_itemModels)
    {
        if (model->getIndex() == index)
            return model;
    }
    const CNodeHandle node = getNodeAt(index);
    auto* model = new CNodePresentationModel(this, node, index);
    model->addRef();
    m_itemModels.push_back(model);
    model->setFilterSet(&m_filterSet);
    model->setNameWithoutThumbnail(m_nameWithoutThumbnail);
    const bool folder = !node.isNull() && !node->isEntry();
    model->setTextProperty(folder ? m_folderTextProperty : m_entryTextProperty);
    return model;
}

void CUIStorageDeviceCatalog::setValue(float value)
{
    if (!isEnabled())
        return;
    const int index = static_cast<int>(value);
    const CNodeHandle node = getNodeAt(index);
    if (node.isNull())
    {
        selectIndex(-1);
        return;
    }
    selectIndex(index);
    if (m_catalogCB != nullptr)
    {
        node->acceptConst(m_catalogCB);
    }
    else
    {
        CCheckCatalogNodeType check;
        const CFolderHandle folder = check.asFolder(node);
        if (!folder.isNull())
            openFolder(folder);
    }
}

bool CUIStorageDeviceCatalog::isEnabled()
{
    return m_enabled && getMaximum() >= 0.0F;
}

void CUIStorageDeviceCatalog::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    notifyObservers();
}

void CUIStorageDeviceCatalog::notifyObservers()
{
    UIF::CUIFValueModel::notifyObservers();
    if (m_selectedNodeModel)
        m_selectedNodeModel->notifyObservers();
}

} // namespace UICUtil
