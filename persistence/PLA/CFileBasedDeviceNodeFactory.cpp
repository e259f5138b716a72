#include "persistence/PLA/CFileBasedDeviceNodeFactory.h"

#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/IParameterSet.h"
#include "persistence/FSAI/CNodeName.h"
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/PCC/CCatalogEntry.h"
#include "persistence/PCC/CCatalogFolder.h"
#include "persistence/PLA/CFileBasedDevice.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace PLA
{

std::string CFileBasedDeviceNodeFactory::filePath(const std::string& name) const
{
    return CFileBasedDevice::getFolderPath(device().getParentPath(), getOwnerFolder()) + "\\" +
           name;
}

PCC::CCatalogNode*
CFileBasedDeviceNodeFactory::createEntryWithProperties(const std::string& name,
                                                       const PARI::IParameterSet& properties)
{
    CMutexGuard guard(getLock());
    if (!prepareChange(name, true))
        return nullptr;
    PCC::CCatalogEntryHandle entry(new PCC::CCatalogEntry(name, getOwnerFolder()));
    for (const PARI::CParameterHandle& parameter : properties.snapshot())
    {
        if (parameter->getId() == PARI::TAV_CATALOG_IS_READ_ONLY)
        {
            const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
            entry->setReadOnly(value != nullptr && value->isBool() && value->getBool());
        }
        else
        {
            entry->setProperty(PARI::CParameterPtr(parameter.get()));
        }
    }
    m_children.emplace_back(entry.get());
    if (!commit())
        return nullptr;
    return entry.get();
}

bool CFileBasedDeviceNodeFactory::deleteEntry(const std::string& name)
{
    CMutexGuard guard(getLock());
    if (!loadCatalog())
        return false;
    PCC::CCatalogNodeHandle child = findChild(name, true);
    if (!child.isNull())
    {
        // A name read from a damaged catalog never reaches the file system.
        if (FSAI::CNodeName::isSafe(name))
            static_cast<void>(FSAI::IAbstractFactory::getInstance()->deleteFile(filePath(name)));
        removeChild(child.get());
    }
    return commit();
}

bool CFileBasedDeviceNodeFactory::renameNode(PCC::CCatalogNode& node, const std::string& newName)
{
    CMutexGuard guard(getLock());
    if (!FSAI::CNodeName::isSafe(newName) || !FSAI::CNodeName::isSafe(node.getName()))
        return false;
    for (const PCC::CCatalogNodeHandle& child : m_children)
        if (child.get() != &node && child->getName() == newName)
            return false;
    FSAI::IAbstractFactory* files = FSAI::IAbstractFactory::getInstance();
    const std::string from = filePath(node.getName());
    // An entry saved without data yet has no file: only the catalog changes.
    if (files->exists(from) && !files->moveFile(from, filePath(newName)))
        return false;
    node.setName(newName);
    return true;
}

CInternalCatalogNodeFactory*
CFileBasedDeviceNodeFactory::createChildFactory(const SDDI::CNodePropertySetHandle& filter,
                                                CInternalStorage* device)
{
    return new CFileBasedDeviceNodeFactory(filter, device);
}

} // namespace PLA
