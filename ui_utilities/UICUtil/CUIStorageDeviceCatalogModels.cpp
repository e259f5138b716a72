// The small models and actions around the storage-device catalog's listing: the item of each
// listed node (text and thumbnail, with one cache of decoded thumbnails shared by all catalogs),
// the selected item and folder, the parent-folder button, the free-space gauge, the has-entries
// and filter-result counters, the device-state text and the catalog's actions. Catalog thread.
#include "ui_utilities/UICUtil/CUIStorageDeviceCatalog.h"

#include "parameters/PARI/EParameterId.h"
#include "persistence/PCC/CCatalogEntry.h"
#include "persistence/PCC/CCatalogFolder.h"
#include "persistence/SDDI/CNodePropertySet.h"
#include "persistence/SDDI/ILogicDevice.h"
#include "serialisation/BTI/CByteArray.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_framework/UIF/CUIFSimpleTextProvider.h"
#include "ui_framework/UIF/CUIFStreamedBitmapProvider.h"
#include "ui_utilities/UICUtil/IUIWinMsgBox.h"
#include "ui_utilities/UICUtil/UICUtilTraceZone.h"

#include <cstdio>
#include <cstring>
#include <utility>

namespace UICUtil
{

namespace
{

constexpr uint16_t kCatalogThumbnailTransparent = 65535;
constexpr std::size_t kTextLength = 99;
constexpr int kTextEntryBox = 5;

using CThumbnailCache = std::list<std::pair<const CUIStorageDeviceCatalog::CNodePresentationModel*,
                                            UIF::CUIFStreamedBitmapProvider*>>;

// Oldest first, shared by the item models of all catalogs.
CThumbnailCache& thumbnails()
{
    static CThumbnailCache cache;
    return cache;
}

// "ABC.exp" is "ABC"; names of 4 characters or less, and those without a dot 4 characters
// from the end, stay whole.
std::string withoutExtension(const std::string& name)
{
    if (name.size() > 4 && name[name.size() - 4] == '.')
        return name.substr(0, name.size() - 4);
    return name;
}

} // namespace

CUIStorageDeviceCatalog::CEntryHandle
CUIStorageDeviceCatalog::CCheckCatalogNodeType::asEntry(const CNodeHandle& node)
{
    check(node);
    return m_entry;
}

CUIStorageDeviceCatalog::CFolderHandle
CUIStorageDeviceCatalog::CCheckCatalogNodeType::asFolder(const CNodeHandle& node)
{
    check(node);
    return m_folder;
}

bool CUIStorageDeviceCatalog::CCheckCatalogNodeType::hasSubFolders(const CFolderHandle& folder)
{
    return !folder.isNull() && folder->hasSubFolders();
}

void CUIStorageDeviceCatalog::CCheckCatalogNodeType::check(const CNodeHandle& node)
{
    m_entry = CEntryHandle();
    m_folder = CFolderHandle();
    if (!node.isNull())
        node->acceptConst(this);
}

void CUIStorageDeviceCatalog::CCheckCatalogNodeType::visitEntry(
    const PCC::CCatalogEntryConstHandle& entry)
{
    m_entry = PCC::writable(entry);
}

void CUIStorageDeviceCatalog::CCheckCatalogNodeType::visitFolder(
    const PCC::CCatalogFolderConstHandle& folder)
{
    m_folder = PCC::writable(folder);
}

CUIStorageDeviceCatalog::CNodePresentationModel::CNodePresentationModel(
    CUIStorageDeviceCatalog* catalog, const CNodeHandle& node, int index)
    : m_node(node), m_index(index), m_catalog(catalog)
{
    TCSI_ASSERT(catalog != nullptr);
}

CUIStorageDeviceCatalog::CNodePresentationModel::~CNodePresentationModel()
{
    m_textProvider = nullptr;
    CThumbnailCache& cache = thumbnails();
    for (auto it = cache.begin(); it != cache.end(); ++it)
    {
        if (it->first == this)
        {
            it->second->release();
            cache.erase(it);
            break;
        }
    }
}

std::size_t CUIStorageDeviceCatalog::CNodePresentationModel::getThumbnailCount()
{
    return thumbnails().size();
}

bool CUIStorageDeviceCatalog::CNodePresentationModel::hasCachedThumbnail(
    const CNodePresentationModel* model)
{
    for (const auto& pair : thumbnails())
    {
        if (pair.first == model)
            return true;
    }
    return false;
}

UIF::IUIFBitmapProvider* CUIStorageDeviceCatalog::CNodePresentationModel::getBitmapProvider()
{
    CThumbnailCache& cache = thumbnails();
    for (const auto& pair : cache)
    {
        if (pair.first == this)
            return pair.second;
    }
    if (m_node.isNull())
        return nullptr;
    PARI::CParameterPtr thumbnail;
    if (m_node->hasProperty(PARI::TAV_THUMBNAIL))
    {
        thumbnail = m_node->getProperty(PARI::TAV_THUMBNAIL);
    }
    else if (ICatalogCB* callback = m_catalog->getCatalogCB())
    {
        CCheckCatalogNodeType check;
        const CEntryHandle entry = check.asEntry(m_node);
        if (!entry.isNull())
            thumbnail = callback->getEntryProperties(m_catalog->getDevice(),
                                                     m_catalog->getCurrentFolder(), entry);
    }
    if (!PARI::CParameter::hasValue(thumbnail, PARI::TEMP, true))
        return nullptr;
    const PARI::CVariant* value = thumbnail->getValue(PARI::TEMP, true);
    if (!value->isByteArray() || value->getByteArray() == nullptr)
        return nullptr;
    const BTI::CByteArray* bytes = value->getByteArray();
    auto* provider = new UIF::CUIFStreamedBitmapProvider();
    provider->setTransparentColorIndex(kCatalogThumbnailTransparent);
    provider->loadFromStream(bytes->getData(), bytes->getSize());
    provider->addRef();
    cache.emplace_back(this, provider);
    while (cache.size() > static_cast<std::size_t>(kThumbnailCacheSize))
    {
        cache.front().second->release();
        cache.pop_front();
    }
    return provider;
}

UIF::IUIFTextProvider* CUIStorageDeviceCatalog::CNodePresentationModel::getTextProvider()
{
    if (!m_textProvider)
    {
        const std::string text = makeText();
        m_textProvider = new UIF::CUIFSimpleTextProvider(text.c_str(), true);
    }
    return m_textProvider.get();
}

std::string CUIStorageDeviceCatalog::CNodePresentationModel::makeText()
{
    if (m_node.isNull() || m_textProperty == -1)
        return {};
    std::string text;
    if (m_nameWithoutThumbnail && getBitmapProvider() == nullptr)
    {
        text = withoutExtension(m_node->getName());
    }
    else
    {
        const PARI::CParameterPtr property = m_node->getProperty(m_textProperty);
        if (PARI::CParameter::hasValue(property, PARI::TEMP, true))
        {
            const PARI::CVariant* value = property->getValue(PARI::TEMP, true);
            char buffer[32];
            if (value->isFloat())
            {
                std::snprintf(buffer, sizeof buffer, "%.2f",
                              static_cast<double>(value->getFloat()));
                text = buffer;
            }
            else if (value->isLong())
            {
                std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(value->getLong()));
                text = buffer;
            }
            else if (value->isString())
            {
                text = m_textProperty == PARI::TAV_CATALOG_NODE_NAME
                           ? withoutExtension(value->getString())
                           : value->getString();
            }
        }
    }
    if (text.size() > kTextLength)
        text.resize(kTextLength);
    return text;
}

const char* CUIStorageDeviceCatalog::CNodePresentationModel::getName()
{
    if (m_node.isNull())
        return nullptr;
    const PARI::CParameterPtr help = m_node->getProperty(PARI::TAV_HELP);
    if (!PARI::CParameter::hasValue(help, PARI::TEMP, true))
        return nullptr;
    const PARI::CVariant* value = help->getValue(PARI::TEMP, true);
    if (!value->isString())
        return nullptr;
    m_helpName = value->getString();
    return m_helpName.c_str();
}

bool CUIStorageDeviceCatalog::CNodePresentationModel::isSelected()
{
    return !m_node.isNull() && !m_node->isEntry();
}

bool CUIStorageDeviceCatalog::CNodePresentationModel::isEnabled()
{
    if (m_filterSet == nullptr)
        return true;
    CCheckCatalogNodeType check;
    const CEntryHandle entry = check.asEntry(m_node);
    return entry.isNull() || entryMatchesFilterSet(entry, *m_filterSet);
}

CUIStorageDeviceCatalog::CSelectedNodePresentationModel::CSelectedNodePresentationModel(
    CUIStorageDeviceCatalog* catalog)
    : m_catalog(catalog)
{
    TCSI_ASSERT(catalog != nullptr);
}

UIF::CUIFPresentationModel* CUIStorageDeviceCatalog::CSelectedNodePresentationModel::selected()
{
    const float value = m_catalog->getValue();
    return value < 0.0F ? nullptr : m_catalog->getItem(value);
}

UIF::IUIFBitmapProvider*
CUIStorageDeviceCatalog::CSelectedNodePresentationModel::getBitmapProvider()
{
    UIF::CUIFPresentationModel* item = selected();
    return item != nullptr ? item->getBitmapProvider() : nullptr;
}

UIF::IUIFTextProvider* CUIStorageDeviceCatalog::CSelectedNodePresentationModel::getTextProvider()
{
    UIF::CUIFPresentationModel* item = selected();
    return item != nullptr ? item->getTextProvider() : nullptr;
}

const char* CUIStorageDeviceCatalog::CSelectedNodePresentationModel::getName()
{
    UIF::CUIFPresentationModel* item = selected();
    return item != nullptr ? item->getName() : nullptr;
}

CUIStorageDeviceCatalog::CSelectedFolderPresentationModel::CActionChangeFolderProperty::
    CActionChangeFolderProperty(CSelectedFolderPresentationModel* model, int property)
    : m_property(property), m_model(model)
{
    TCSI_ASSERT(model != nullptr);
}

void CUIStorageDeviceCatalog::CSelectedFolderPresentationModel::CActionChangeFolderProperty::
    doExecute(int /*argument*/)
{
    m_model->changeProperty(m_property);
}

CUIStorageDeviceCatalog::CSelectedFolderPresentationModel::CSelectedFolderPresentationModel(
    CUIStorageDeviceCatalog* catalog)
    : m_catalog(catalog)
{
    TCSI_ASSERT(catalog != nullptr);
}

UIF::IUIFBitmapProvider*
CUIStorageDeviceCatalog::CSelectedFolderPresentationModel::getBitmapProvider()
{
    return m_inner ? m_inner->getBitmapProvider() : nullptr;
}

UIF::IUIFTextProvider* CUIStorageDeviceCatalog::CSelectedFolderPresentationModel::getTextProvider()
{
    return m_inner ? m_inner->getTextProvider() : nullptr;
}

const char* CUIStorageDeviceCatalog::CSelectedFolderPresentationModel::getName()
{
    return m_inner ? m_inner->getName() : nullptr;
}

void CUIStorageDeviceCatalog::CSelectedFolderPresentationModel::update(int textProperty)
{
    m_inner = nullptr;
    auto* inner =
        new CNodePresentationModel(m_catalog, CNodeHandle(m_catalog->getCurrentFolder()), 0);
    inner->setTextProperty(textProperty);
    m_inner = inner;
    notifyObservers();
}

void CUIStorageDeviceCatalog::CSelectedFolderPresentationModel::changeProperty(int property)
{
    const CFolderHandle folder = m_catalog->getCurrentFolder();
    if (folder.isNull())
        return;
    const PARI::CParameterPtr current = folder->getProperty(property);
    if (current.isNull())
        return;
    const PARI::CParameterHandle copy(PARI::CParameter::clone(current.get()));
    if (IUIWinMsgBox::showMessageBox(kTextEntryBox, nullptr, copy) != 0)
        return;
    if (!PARI::CParameter::hasValue(copy, PARI::TEMP, true))
        return;
    const PARI::CParameterPtr changed(
        new PARI::CParameter(property, new PARI::CVariant(*copy->getValue(PARI::TEMP, true))));
    SDDI::CNodePropertySetHandle changes(new SDDI::CNodePropertySet());
    changes->addParameter(changed);
    const char* deviceName = m_catalog->getDeviceName();
    if (deviceName == nullptr)
        return;
    SDDI::CSynchronousStorageDeviceCatalog device(deviceName);
    const CFolderHandle result = device.changeFolder(folder, changes);
    // A refused change leaves the folder as it was; an empty answer would blank the listing.
    if (result.isNull())
    {
        traceWarning(std::string("folder property ") + std::to_string(property) + " of device '" +
                     deviceName + "' was not changed");
        return;
    }
    m_catalog->receiveCatalogChanged(result);
}

CUIStorageDeviceCatalog::CSelectedFolderPresentationModel::CActionChangeFolderProperty*
CUIStorageDeviceCatalog::CSelectedFolderPresentationModel::createChangePropertyAction(int property)
{
    return new CActionChangeFolderProperty(this, property);
}

CUIStorageDeviceCatalog::CGoToParentFolderModel::CGoToParentFolderModel(
    CUIStorageDeviceCatalog* catalog)
    : m_catalog(catalog)
{
    TCSI_ASSERT(catalog != nullptr);
}

bool CUIStorageDeviceCatalog::CGoToParentFolderModel::isVisible()
{
    return !m_catalog->getParentFolder().isNull();
}

void CUIStorageDeviceCatalog::CGoToParentFolderModel::setValue(float /*value*/)
{
    m_catalog->openFolder(m_catalog->getParentFolder());
}

CUIStorageDeviceCatalog::CModelDeviceFreeSpacePercentage::CModelDeviceFreeSpacePercentage(
    CUIStorageDeviceCatalog* catalog)
    : m_catalog(catalog)
{
    TCSI_ASSERT(catalog != nullptr);
}

float CUIStorageDeviceCatalog::CModelDeviceFreeSpacePercentage::getValue()
{
    if (m_percentage >= 0.0F)
        return m_percentage;
    float percentage = 0.0F;
    SDDI::ILogicDevice* device = m_catalog->getDevice();
    if (device != nullptr)
    {
        const float capacity = device->getCapacity();
        if (capacity > 0.0F)
            percentage = device->getFreeSpace() * 100.0F / capacity;
    }
    if (percentage < 0.0F)
        percentage = 0.0F;
    if (percentage >= 95.0F)
        percentage = 100.0F;
    m_percentage = percentage;
    return m_percentage;
}

void CUIStorageDeviceCatalog::CModelDeviceFreeSpacePercentage::invalidate()
{
    m_percentage = -1.0F;
    notifyObservers();
}

CUIStorageDeviceCatalog::CModelHasEntries::CModelHasEntries(CUIStorageDeviceCatalog* catalog)
    : m_catalog(catalog)
{
    TCSI_ASSERT(catalog != nullptr);
}

bool CUIStorageDeviceCatalog::CModelHasEntries::isVisible()
{
    return m_catalog->hasEntries();
}

CUIStorageDeviceCatalog::CModelFilterResult::CModelFilterResult(
    CUIStorageDeviceCatalog* catalog, const PARI::CParameterPtr& parameter)
    : m_parameter(parameter), m_catalog(catalog)
{
    TCSI_ASSERT(catalog != nullptr);
}

float CUIStorageDeviceCatalog::CModelFilterResult::getValue()
{
    if (m_count == -1)
        m_count = m_catalog->countMatchingEntries(m_parameter);
    return static_cast<float>(m_count);
}

void CUIStorageDeviceCatalog::CModelFilterResult::invalidate()
{
    m_count = -1;
    notifyObservers();
}

CUIStorageDeviceCatalog::CModelDeviceState::CModelDeviceState(CUIStorageDeviceCatalog* catalog,
                                                              const char* deviceName)
    : UIF::CUIFSimpleTextPresentationModel(deviceName, true),
      m_deviceName(deviceName != nullptr ? deviceName : ""), m_catalog(catalog)
{
    TCSI_ASSERT(catalog != nullptr);
}

bool CUIStorageDeviceCatalog::CModelDeviceState::isHighlighted()
{
    const char* name = m_catalog->getDeviceName();
    return name != nullptr && m_deviceName == name;
}

CUIStorageDeviceCatalog::CActionOpenDevice::CActionOpenDevice(CUIStorageDeviceCatalog* catalog,
                                                              const char* deviceName,
                                                              const PARI::CParameterPtr& key)
    : m_key(key), m_catalog(catalog)
{
    TCSI_ASSERT(catalog != nullptr);
    TCSI_ASSERT(deviceName != nullptr);
    m_deviceName = deviceName;
}

void CUIStorageDeviceCatalog::CActionOpenDevice::doExecute(int /*argument*/)
{
    m_catalog->acquireDevice(m_deviceName.c_str(), m_key, true);
}

CUIStorageDeviceCatalog::CActionSetFilterProperty::CActionSetFilterProperty(
    CUIStorageDeviceCatalog* catalog, const PARI::CParameterPtr& parameter)
    : m_parameter(parameter), m_catalog(catalog)
{
    TCSI_ASSERT(catalog != nullptr);
}

void CUIStorageDeviceCatalog::CActionSetFilterProperty::doExecute(int /*argument*/)
{
    m_catalog->setFilterParameter(m_parameter);
}

CUIStorageDeviceCatalog::CActionDeleteAllEntries::CActionDeleteAllEntries(
    CUIStorageDeviceCatalog* catalog)
    : m_catalog(catalog)
{
    TCSI_ASSERT(catalog != nullptr);
}

void CUIStorageDeviceCatalog::CActionDeleteAllEntries::doExecute(int /*argument*/)
{
    m_catalog->deleteAllCatalogEntries();
}

CUIStorageDeviceCatalog::CSelectedFolderPresentationModel*
CUIStorageDeviceCatalog::getSelectedFolderModel()
{
    if (!m_selectedFolderModel)
    {
        m_selectedFolderModel = new CSelectedFolderPresentationModel(this);
        m_selectedFolderModel->update(m_folderTextProperty);
    }
    return m_selectedFolderModel.get();
}

CUIStorageDeviceCatalog::CModelFilterResult*
CUIStorageDeviceCatalog::getFilterResultModel(const PARI::CParameterPtr& parameter)
{
    if (parameter.isNull())
        return nullptr;
    for (CModelFilterResult* model : m_filterResultModels)
    {
        if (model->getParameter()->isEqual(parameter.get()))
            return model;
    }
    auto* model = new CModelFilterResult(this, parameter);
    model->addRef();
    m_filterResultModels.push_back(model);
    return model;
}

CUIStorageDeviceCatalog::CModelDeviceState*
CUIStorageDeviceCatalog::getDeviceStateModel(const char* deviceName)
{
    const std::string name = deviceName != nullptr ? deviceName : "";
    for (CModelDeviceState* model : m_deviceStateModels)
    {
        if (model->getDeviceName() == name)
            return model;
    }
    auto* model = new CModelDeviceState(this, deviceName);
    model->addRef();
    m_deviceStateModels.push_back(model);
    return model;
}

CUIStorageDeviceCatalog::CActionOpenDevice*
CUIStorageDeviceCatalog::createOpenDeviceAction(const char* deviceName,
                                                const PARI::CParameterPtr& key)
{
    return new CActionOpenDevice(this, deviceName, key);
}

CUIStorageDeviceCatalog::CActionSetFilterProperty*
CUIStorageDeviceCatalog::createSetFilterPropertyAction(const PARI::CParameterPtr& parameter)
{
    return new CActionSetFilterProperty(this, parameter);
}

CUIStorageDeviceCatalog::CActionDeleteAllEntries*
CUIStorageDeviceCatalog::createDeleteAllEntriesAction()
{
    return new CActionDeleteAllEntries(this);
}

} // namespace UICUtil
