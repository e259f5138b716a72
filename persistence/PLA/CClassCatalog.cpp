/*
 * Loads the catalog's entries during construction, through a temporary entry that describes the
 * catalog itself, and then answers look-ups by name from that list.
 */
#include "persistence/PLA/CClassCatalog.h"

#include "persistence/PLA/CCatalogLoader.h"
#include "persistence/PLA/CStorageHandler.h"

namespace PLA
{

CClassCatalog::CClassCatalog()
    : m_version("EmulatorKR7", 28, 45, 90),
      m_archive(std::make_unique<CFlashFileArchive>(CStorageHandler::CATALOG_ARCHIVE))
{
    load();
}

CClassCatalog::~CClassCatalog() = default;

void CClassCatalog::load()
{
    // Must come first: the entry below takes its import file name from this prefix.
    CCatalogLoader::setImportPrefix(m_version.toString());
    CClassClass entry(nullptr, CStorageHandler::CATALOG_CLASS_ID, "CLASS_CATALOG",
                      CStorageHandler::CATALOG_ARCHIVE, CCatalogLoader::getImportPrefix(), ".xml");
    entry.setArchive(m_archive.get());
    CCatalogLoader::load(entry, *m_archive, &m_entries);
}

CClassClass* CClassCatalog::findClass(const std::string& name) const
{
    const std::string key = CClassClass::upperCase(name);
    // Searched from front to back, so the entries need not be sorted as CClassClass::findClass()
    // requires.
    for (CClassClass* entry : m_entries)
    {
        if (entry->getClassName() == key)
            return entry;
    }
    return nullptr;
}

} // namespace PLA
