#include "persistence/PLA/CCatalogLoader.h"

#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/PLA/CClassClass.h"
#include "persistence/PLA/CFlashFileArchive.h"
#include "persistence/PLA/CStorageHandler.h"
#include "persistence/PLA/PLATraceZone.h"
#include "serialisation/SERI/CTextFileInput.h"
#include "serialisation/SERI/CXML2ObjStreamer.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/SERI/IInputStreamer.h"
#include "serialisation/SERI/SERIStreamErrors.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace PLA
{

namespace
{
std::mutex s_importPrefixMutex;
std::string s_importPrefix;
} // namespace

void CCatalogLoader::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "CLASS_CATALOG", *m_catalog, this);
}

void CCatalogLoader::read(SERI::IInputStreamer& streamer)
{
    for (CClassClass* entry : *m_catalog)
        delete entry;
    m_catalog->clear();
    SERI::IComplexType::read(streamer);
    // Two classes of one id would store their objects under the same keys of an archive.
    std::map<uint16_t, const CClassClass*> byId;
    for (const CClassClass* entry : *m_catalog)
    {
        if (streamer.getState() != SERI::IStreamer::eOk)
            break;
        const auto [held, fresh] = byId.try_emplace(entry->getClsId(), entry);
        if (!fresh)
            SERI::refuseValue(streamer, "class \"" + entry->getClassName() + "\": ClsId " +
                                            std::to_string(entry->getClsId()) +
                                            " is the class id of \"" +
                                            held->second->getClassName() + "\" too");
    }
    // An import is read as text; the stored catalog as a binary record.
    if (streamer.getState() == SERI::IStreamer::eOk &&
        (dynamic_cast<SERI::CXML2ObjStreamer*>(&streamer) != nullptr ||
         dynamic_cast<SERI::CTextFileInput*>(&streamer) != nullptr))
        checkImport(streamer);
    std::stable_sort(m_catalog->begin(), m_catalog->end(),
                     [](const CClassClass* a, const CClassClass* b) {
                         return a->getClassName() < b->getClassName();
                     });
}

void CCatalogLoader::checkImport(SERI::IInputStreamer& streamer)
{
    const auto refuse = [&streamer](const CClassClass& entry, const std::string& why) {
        SERI::reportFormatError(streamer.getCurrentPos(),
                                ("class \"" + entry.getClassName() + "\": ClsId " +
                                 std::to_string(entry.getClsId()) + " " + why)
                                    .c_str());
    };
    const auto drop = [this](std::vector<CClassClass*>::iterator at) {
        delete *at;
        return m_catalog->erase(at);
    };
    for (auto it = m_catalog->begin(); it != m_catalog->end();)
        if ((*it)->getClsId() == CStorageHandler::CATALOG_CLASS_ID)
        {
            refuse(**it, "is the class catalog's own id; the class is not taken");
            it = drop(it);
        }
        else
            ++it;
    // The machine's own table of its classes: the catalog it stored (none before the first
    // import).
    CClassClassList stored;
    if (m_storedThrough != nullptr)
    {
        CCatalogLoader storedLoader(&stored);
        if (!m_storedThrough->readObject(m_objectId, &storedLoader))
            stored.clear();
    }
    const std::string archive =
        m_storedThrough != nullptr ? m_storedThrough->getArchiveName() : std::string();
    // A stored class brought under another id: its stored objects are kept under the stored id,
    // so the stored entry stays, with its free ids.
    std::map<uint16_t, std::string> keptIds;
    for (CClassClass*& entry : *m_catalog)
        for (CClassClass*& storedEntry : stored)
            if (storedEntry->getClassName() == entry->getClassName() &&
                storedEntry->getClsId() != entry->getClsId())
            {
                refuse(*entry, "is not its class id " + std::to_string(storedEntry->getClsId()) +
                                   " in " + archive + "; the stored class is kept");
                std::swap(entry, storedEntry);
                keptIds.emplace(entry->getClsId(), entry->getClassName());
                break;
            }
    // Another class of the import under an id kept so would share its objects' keys.
    for (auto it = m_catalog->begin(); it != m_catalog->end();)
    {
        const auto kept = keptIds.find((*it)->getClsId());
        if (kept != keptIds.end() && kept->second != (*it)->getClassName())
        {
            refuse(**it, "is the class id of \"" + kept->second + "\" in " + archive +
                             "; the class is not taken");
            it = drop(it);
        }
        else
            ++it;
    }
}

SERI::IComplexType* CCatalogLoader::create(const std::string&)
{
    return new CClassClass();
}

namespace
{

// Takes the object ids the catalog's archives hold out of the entries' free ids: a catalog made
// again from its import knows only the ids handed out before that import.
void catalogKeepIdsInUse(const std::vector<CClassClass*>& catalog)
{
    std::map<std::string, std::unique_ptr<CFlashFileArchive>> archives;
    for (const CClassClass* entry : catalog)
        if (entry->getArchiveName() != CClassClass::EEPROM_ARCHIVE)
            archives.try_emplace(entry->getArchiveName(), nullptr);
    for (auto& [name, archive] : archives)
    {
        archive = std::make_unique<CFlashFileArchive>(name);
        uint16_t objId = 0;
        uint16_t clsId = 0;
        for (bool more = archive->getFirst(objId, clsId); more;
             more = archive->getNext(objId, clsId))
            for (CClassClass* entry : catalog)
                if (entry->getClsId() == clsId && entry->getArchiveName() == name)
                    entry->reserveObjectId(objId);
    }
}

} // namespace

bool CCatalogLoader::load(CClassClass& entry, CFlashFileArchive& archive,
                          std::vector<CClassClass*>* catalog)
{
    CCatalogLoader loader(catalog);
    loader.m_storedThrough = &entry;
    SERI::IComplexType* object = &loader;
    if (entry.loadObject(object, loader.getObjectId(), &loader, nullptr))
        return true;
    const std::string kept = entry.findKeptImport(loader);
    if (kept.empty())
        return false;
    FSAI::IAbstractFactory* files = FSAI::IAbstractFactory::getInstance();
    TCSI_ASSERT(files != nullptr);
    const std::string& name = entry.getArchiveName();
    const std::string damaged = name + ".damaged";
    if (files->exists(name))
    {
        if (!files->replaceFile(name, damaged))
        {
            reportLostData(name + " cannot be read, nor moved aside as " + damaged +
                           ": the class catalog cannot be made again from " + kept);
            return false;
        }
        reportLostData(name + " cannot be read: kept as " + damaged +
                       ", the class catalog is made again from " + kept);
    }
    else
    {
        reportLostData(name + " is missing: the class catalog is made again from " + kept);
    }
    archive.rescan();
    // The kept import becomes the import file again and is imported as on a first start; a cut
    // on the way leaves one of the two names, and the next start does the same.
    const std::string import =
        kept.substr(0, kept.size() - std::strlen(CClassClass::IMPORTED_SUFFIX));
    if (!files->replaceFile(kept, import) ||
        !entry.loadObject(object, loader.getObjectId(), &loader, nullptr))
        return false;
    catalogKeepIdsInUse(*catalog);
    return entry.storeObject(&loader) && archive.sync();
}

std::string CCatalogLoader::getImportPrefix()
{
    std::lock_guard<std::mutex> lock(s_importPrefixMutex);
    return s_importPrefix;
}

void CCatalogLoader::setImportPrefix(const std::string& text)
{
    std::lock_guard<std::mutex> lock(s_importPrefixMutex);
    s_importPrefix = text + "_";
}

} // namespace PLA
