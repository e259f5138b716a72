#include "persistence/PLA/CClassClass.h"

#include "persistence/FSAI/CMemoryCard.h"
#include "persistence/FSAI/CTrustList.h"
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAI/IArchiveAccess.h"
#include "persistence/PLA/CClassClassInputStreamer.h"
#include "persistence/PLA/CClassClassOutputStreamer.h"
#include "persistence/PLA/CDeflateBufferWriter.h"
#include "persistence/PLA/CInflateBufferReader.h"
#include "persistence/PLA/PLATraceZone.h"
#include "persistence/PLAI/IInstanceUpdateOperator.h"
#include "platform/win/WinFiles.h"
#include "platform/win/WinPath.h"
#include "serialisation/SERI/CBufferedFileReader.h"
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CTextFileInput.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/SERI/IComplexTypeFactory.h"
#include "serialisation/SERI/IReference.h"
#include "serialisation/SERI/SERIStreamErrors.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>

namespace PLA
{

namespace
{
std::atomic<const std::vector<CClassClass*>*> s_registeredCatalog{nullptr};

// Reads a card's import file when its digest is listed in the trust list; otherwise it stays on
// the card, reported with its name and digest, and the machine keeps its stored object.
bool takeCardImport(const std::string& cardName, std::string& bytes)
{
    std::string digest;
    std::string error;
    if (FSAI::CTrustList::readTrusted(cardName, SERI::CBufferedFileReader::WHOLE_FILE_LIMIT, bytes,
                                      digest, error))
        return true;
    reportRefusedImport("import file " + error + ", left on the card; the stored object is kept");
    return false;
}
} // namespace

CClassClass::CClassClass(SERI::IComplexTypeFactory* creator, uint16_t clsId,
                         const std::string& name, const std::string& archiveName,
                         const std::string& importFileName, const std::string& importFileExt)
    : m_archiveName(archiveName), m_clsId(clsId), m_creator(creator),
      m_importFileExt(importFileExt), m_importFileName(importFileName), m_name(name)
{
}

std::string CClassClass::upperCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

void CClassClass::read(SERI::IInputStreamer& streamer)
{
    SERI::IComplexType::read(streamer);
    m_name = upperCase(m_name);
    if (streamer.getState() != SERI::IStreamer::eOk)
        return;
    // Every id of a stored object is 1..65535: a class id or a free object id of 0 would reach
    // an archive that keeps none, and a class without ids has none to hand out.
    const std::string who = "class \"" + m_name + "\": ";
    if (m_clsId == 0)
        SERI::refuseValue(streamer, who + "ClsId 0 is outside 1..65535");
    else if (m_nextObjIds.empty())
        SERI::refuseValue(streamer, who + "nextObjIds holds no id");
    else if (std::find(m_nextObjIds.begin(), m_nextObjIds.end(), 0) != m_nextObjIds.end())
        SERI::refuseValue(streamer, who + "nextObjIds holds 0, outside 1..65535");
}

void CClassClass::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "ClsId", m_clsId);
    SERI::declare(context, "Name", m_name);
    SERI::declare(context, "ArchiveName", m_archiveName);
    SERI::declare(context, "ImportFileName", m_importFileName);
    SERI::declare(context, "ImportFileExt", m_importFileExt);
    SERI::declare(context, "nextObjIds", m_nextObjIds);
    SERI::declareOptional(context, "StoreCompressed", m_storeCompressed, true);
}

uint16_t CClassClass::takeNextObjectId()
{
    TCSI_ASSERT(!m_nextObjIds.empty());
    const uint16_t id = m_nextObjIds.front();
    // The counter stops at the end of the id range: 0xFFFF is never handed out.
    if (m_nextObjIds.size() == 1 && (id == 0xFFFF || id == 0))
        return 0;
    m_nextObjIds.pop_front();
    if (m_nextObjIds.empty())
        m_nextObjIds.push_back(static_cast<uint16_t>(id + 1));
    return id;
}

void CClassClass::reserveObjectId(uint16_t objId)
{
    if (objId == 0 || m_nextObjIds.empty())
        return;
    uint16_t& counter = m_nextObjIds.back();
    if (objId >= counter)
    {
        counter = objId == 0xFFFF ? objId : static_cast<uint16_t>(objId + 1);
        return;
    }
    m_nextObjIds.erase(std::remove(m_nextObjIds.begin(), m_nextObjIds.end() - 1, objId),
                       m_nextObjIds.end() - 1);
}

bool CClassClass::storeObject(SERI::IComplexType* object, const char* fileName)
{
    std::string bytes;
    return writeRecord(object, bytes) && retirePendingImports(*object, fileName);
}

bool CClassClass::retirePendingImports(const SERI::IComplexType& object, const char* fileName)
{
    if (m_importFileName.empty())
        return true;
    FSAI::IAbstractFactory* files = FSAI::IAbstractFactory::getInstance();
    TCSI_ASSERT(files != nullptr);
    std::string location;
    const std::string file = importFileOf(object.getObjectId(), fileName, location);
    const std::vector<std::string> places = importPlaces(location, file);
    bool synced = false;
    // Each of the machine's places a load looks in, so that none of them brings an older
    // object back.
    for (std::size_t place = 0; place < places.size(); ++place)
    {
        const std::string& found = places[place];
        if (place == CARD_PLACE || found.find_first_of("*?") != std::string::npos ||
            !files->exists(found))
            continue;
        if (!synced && !(synced = syncStored()))
            return false;
        if (!files->replaceFile(found, found + IMPORTED_SUFFIX))
        {
            reportRefusedImport("import file " + found + " could not be kept aside as " + found +
                                IMPORTED_SUFFIX + "; its next load replaces the object stored");
            return false;
        }
    }
    return true;
}

bool CClassClass::syncStored()
{
    if (m_archive == nullptr || !m_archive->sync())
        return false;
    if (const std::vector<CClassClass*>* catalog = s_registeredCatalog.load())
        for (const CClassClass* entry : *catalog)
            if (entry->m_archive != nullptr && !entry->m_archive->sync())
                return false;
    return true;
}

bool CClassClass::writeRecord(SERI::IComplexType* object, std::string& bytes)
{
    TCSI_ASSERT(object != nullptr);
    if (m_archive == nullptr)
        return false;
    if (object->getObjectId() == 0)
    {
        const uint16_t id = takeNextObjectId();
        if (id == 0)
            return false;
        object->setObjectId(id);
    }
    bytes.clear();
    bool ok = false;
    {
        // Level 0 for a class not stored compressed: still a zlib stream, so it reads back.
        CDeflateBufferWriter writer(bytes, m_storeCompressed);
        CClassClassOutputStreamer streamer(&writer, this);
        streamer.writeComplexType(*object);
        if (streamer.isOk())
            streamer.streamReferences();
        streamer.flush();
        ok = streamer.isOk() && writer.isOk();
    }
    return ok && m_archive->write(m_clsId, object->getObjectId(), bytes);
}

bool CClassClass::readObject(uint16_t objId, SERI::IComplexType* object)
{
    TCSI_ASSERT(objId != 0 && object != nullptr);
    if (m_archive == nullptr)
        return false;
    std::string bytes;
    if (!m_archive->read(m_clsId, objId, bytes))
        return false;
    // A damaged record is reported with where it is stored.
    const SERI::CStreamFileScope scope(m_archiveName + " (" + m_name + " " + std::to_string(objId) +
                                       ")");
    CInflateBufferReader reader(bytes.data(), static_cast<int>(bytes.size()));
    CClassClassInputStreamer streamer(&reader, this);
    streamer.readComplexType(*object);
    if (streamer.isOk())
        streamer.streamReferences();
    return streamer.isOk();
}

std::string CClassClass::importFileOf(uint16_t objId, const char* fileName,
                                      std::string& location) const
{
    location = IMPORT_LOCATION;
    if (fileName != nullptr)
    {
        location += m_importFileName;
        return fileName;
    }
    char id[16];
    std::snprintf(id, sizeof id, "%i", static_cast<int>(objId));
    return m_importFileName + id + m_importFileExt;
}

std::vector<std::string> CClassClass::importPlaces(const std::string& location,
                                                   const std::string& file)
{
    // The places the serialisation layer looks in, in its order: under the location, on the
    // card, by the base name in the current folder.
    const size_t slash = file.rfind('\\');
    const std::string baseName = slash == std::string::npos ? file : file.substr(slash + 1);
    std::string underLocation = location;
    if (!underLocation.empty() && underLocation.back() != '\\')
        underLocation += '\\';
    underLocation += file;
    return {underLocation, FSAI::CMemoryCard::importName(baseName), baseName};
}

std::string CClassClass::findImportFile(const std::string& location, const std::string& file,
                                        std::string* cardBytes)
{
    FSAI::IAbstractFactory* files = FSAI::IAbstractFactory::getInstance();
    TCSI_ASSERT(files != nullptr);
    // The one found is the one opened and, after a successful import, the one kept aside.
    // A card's file replaces the machine's object only when the machine trusts its digest; its
    // bytes are read once, so the ones checked are the ones imported. Without a place for those
    // bytes the card is not looked at.
    const std::vector<std::string> places = importPlaces(location, file);
    for (const std::string& candidate : places)
    {
        if (candidate == places[CARD_PLACE] && (cardBytes == nullptr || !files->exists(candidate) ||
                                                !takeCardImport(candidate, *cardBytes)))
            continue;
        if (files->exists(candidate))
            return candidate.find_first_of("*?") == std::string::npos ? candidate : std::string();
    }
    return std::string();
}

bool CClassClass::isImportFileName(const std::string& baseName) const
{
    std::string name = upperCase(baseName);
    const std::string kept = upperCase(IMPORTED_SUFFIX);
    if (name.size() > kept.size() &&
        name.compare(name.size() - kept.size(), kept.size(), kept) == 0)
        name.resize(name.size() - kept.size());
    const size_t slash = m_importFileName.find_last_of("\\/");
    const std::string prefix = upperCase(
        slash == std::string::npos ? m_importFileName : m_importFileName.substr(slash + 1));
    const std::string extension = upperCase(m_importFileExt);
    if (name.size() <= prefix.size() + extension.size() ||
        name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - extension.size(), extension.size(), extension) != 0)
        return false;
    const auto digits = name.begin() + static_cast<std::ptrdiff_t>(prefix.size());
    const auto end = name.end() - static_cast<std::ptrdiff_t>(extension.size());
    return std::all_of(digits, end,
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

std::string CClassClass::findKeptImport(const SERI::IComplexType& object,
                                        const char* fileName) const
{
    if (m_importFileName.empty())
        return std::string();
    std::string location;
    const std::string file = importFileOf(object.getObjectId(), fileName, location);
    return findImportFile(location, file + IMPORTED_SUFFIX);
}

bool CClassClass::remakeFromKeptImport(SERI::IComplexType* object, uint16_t objId,
                                       SERI::IComplexTypeFactory* creator, const char* fileName)
{
    TCSI_ASSERT(object != nullptr);
    if (m_importFileName.empty() || m_archive == nullptr || objId == 0)
        return false;
    // A damaged record may have given the object another id before its read failed.
    object->setObjectId(objId);
    std::string location;
    const std::string file = importFileOf(objId, fileName, location);
    const std::string kept = findImportFile(location, file + IMPORTED_SUFFIX);
    // An import file that is there and could not be imported stays for whoever mends it.
    if (kept.empty() || !findImportFile(location, file).empty())
        return false;
    const std::string what = m_name + " " + std::to_string(objId);
    // The record is there and cannot be read, or the archive lost it (its file is there): the
    // archive as found is kept for a look at the damage. Without a file the archive is missing.
    std::string record;
    const bool unreadable = m_archive->read(m_clsId, objId, record);
    const std::string copy = m_archive->keepDamagedCopy();
    if (unreadable || !copy.empty())
        reportLostData(m_archiveName + " cannot be read" +
                       (copy.empty() ? std::string() : ": kept as " + copy) + ", " + what +
                       " is made again from " + kept);
    else
        reportLostData(what + " is missing from " + m_archiveName + ": it is made again from " +
                       kept);
    // The kept import becomes the import file again and is imported as on a first start; a cut
    // on the way leaves one of the two names, and the next start does the same.
    const std::string import = kept.substr(0, kept.size() - std::strlen(IMPORTED_SUFFIX));
    return FSAI::IAbstractFactory::getInstance()->replaceFile(kept, import) &&
           importObject(object, creator, fileName);
}

bool CClassClass::importObject(SERI::IComplexType* object, SERI::IComplexTypeFactory*,
                               const char* fileName)
{
    TCSI_ASSERT(object != nullptr);
    FSAI::IAbstractFactory* files = FSAI::IAbstractFactory::getInstance();
    TCSI_ASSERT(files != nullptr);
    std::string location;
    const std::string file = importFileOf(object->getObjectId(), fileName, location);
    std::string cardBytes;
    const std::string found = findImportFile(location, file, &cardBytes);
    if (found.empty())
        return false;
    const std::string cardName = FSAI::CMemoryCard::importName(
        found.substr(found.rfind('\\') == std::string::npos ? 0 : found.rfind('\\') + 1));
    // Every load of the object tries its import again: one that was refused is said once and
    // not read again until it changes.
    const std::string stamp = importStamp(found, found == cardName ? &cardBytes : nullptr);
    if (stamp == m_refusedImport)
        return false;

    bool ok = false;
    {
        const SERI::CStreamFileScope scope(found);
        SERI::CTextFileInput input(
            found == cardName
                ? RcPtr<BTI::ITypedReader>(new SERI::CStringBufferReader(
                      cardBytes.data(), static_cast<int>(cardBytes.size())))
                : RcPtr<BTI::ITypedReader>(new SERI::CBufferedFileReader(found, "", 2, false)),
            2);
        if (!input.isOk())
        {
            reportUnreadableImport(found, found == cardName ? &cardBytes : nullptr);
            m_refusedImport = stamp;
            return false;
        }
        input.readComplexType(*object);
        ok = input.isOk() && input.getState() == 1;
        for (SERI::IReference* reference : *input.getReferenceList())
        {
            CClassClass* referenced = findClassInCatalog(reference->getName());
            if (referenced == nullptr)
            {
                SERI::reportFormatError(-1, reference->getName());
                ok = false;
                break;
            }
            if (ok && reference->getReferencedObject() != nullptr)
                ok = referenced->storeObject(reference->getReferencedObject());
        }
        if (input.getState() != SERI::IStreamer::eOk)
            m_refusedImport = stamp;
    }
    // The import file is the only copy until the stored object is known to be on the medium
    // whole. It is stored in exchange mode: an object that keeps its references to itself (a
    // stitch combination and its patterns) stores what they refer to through their own classes
    // too.
    std::string stored;
    const bool previous = m_exchangeMode;
    m_exchangeMode = true;
    ok = ok && writeRecord(object, stored);
    m_exchangeMode = previous;
    if (!ok || !readsBackAs(object->getObjectId(), stored))
        return false;
    // On the medium first: the object, and what it refers to, stored through their own
    // classes' archives.
    if (!syncStored())
        return false;
    // Kept aside rather than deleted: the stored object can be made again from it when its
    // archive is damaged later. A name that cannot be changed leaves the file to be imported
    // again, which does no harm, but whoever looks after the machine learns why.
    m_refusedImport.clear();
    if (!files->replaceFile(found, found + IMPORTED_SUFFIX))
        reportRefusedImport("import file " + found + " was imported but cannot be kept aside as " +
                            found + IMPORTED_SUFFIX + ": " + WinFiles::lastError() +
                            "; it is imported again at the next start");
    return true;
}

std::string CClassClass::importStamp(const std::string& found, const std::string* cardBytes)
{
    if (cardBytes != nullptr)
        return found + "|" + std::to_string(std::hash<std::string>{}(*cardBytes));
    std::error_code error;
    const std::filesystem::path host = WinPath::toHost(found);
    const auto size = std::filesystem::file_size(host, error);
    const auto time = std::filesystem::last_write_time(host, error);
    return found + "|" + std::to_string(size) + "|" +
           std::to_string(time.time_since_epoch().count());
}

void CClassClass::reportUnreadableImport(const std::string& found, const std::string* cardBytes)
{
    WinFileAttributes attributes;
    const bool empty = cardBytes != nullptr
                           ? cardBytes->empty()
                           : WinFiles::getAttributes(found, attributes) && attributes.size == 0;
    reportRefusedImport(
        "import file " + found +
        (empty ? std::string(" is empty") : " cannot be read: " + WinFiles::lastError()) +
        "; it is not imported");
}

bool CClassClass::readsBackAs(uint16_t objId, const std::string& stored)
{
    std::string bytes;
    return m_archive->read(m_clsId, objId, bytes) && bytes.size() >= stored.size() &&
           bytes.compare(0, stored.size(), stored) == 0;
}

bool CClassClass::loadObject(SERI::IComplexType*& object, uint16_t objId,
                             SERI::IComplexTypeFactory* creator, const char* fileName)
{
    if (object == nullptr)
    {
        TCSI_ASSERT(creator != nullptr);
        object = creator->create(m_name);
        if (object == nullptr)
            return false;
    }
    if (importObject(object, creator, fileName))
        return true;
    return objId != 0 && readObject(objId, object);
}

bool CClassClass::removeObject(uint16_t objId, bool giveIdBack)
{
    if (m_archive == nullptr || !m_archive->remove(m_clsId, objId))
        return false;
    // What the machine removed is not made again from the import it was once made from.
    if (!m_importFileName.empty())
    {
        std::string location;
        const std::string file = importFileOf(objId, nullptr, location);
        const std::string kept = findImportFile(location, file + IMPORTED_SUFFIX);
        if (!kept.empty())
            FSAI::IAbstractFactory::getInstance()->replaceFile(
                kept, kept.substr(0, kept.size() - std::strlen(IMPORTED_SUFFIX)) + REMOVED_SUFFIX);
    }
    if (giveIdBack &&
        std::find(m_nextObjIds.begin(), m_nextObjIds.end(), objId) == m_nextObjIds.end())
        m_nextObjIds.push_front(objId);
    if (m_propertyStreamClass != nullptr)
        m_propertyStreamClass->removeObject(objId, false);
    return true;
}

bool CClassClass::removeAll()
{
    return m_archive != nullptr && m_archive->deleteAllOfClass(m_clsId);
}

bool CClassClass::updateAllOfClass(PLAI::IInstanceUpdateOperator* op)
{
    TCSI_ASSERT(op != nullptr);
    if (m_archive == nullptr)
        return false;
    bool result = true;
    uint16_t objId = 0;
    uint16_t clsId = 0;
    for (bool more = m_archive->getFirst(objId, clsId); more && result;
         more = m_archive->getNext(objId, clsId))
    {
        if (clsId != m_clsId)
            continue;
        if (op->getReadTarget() != nullptr)
            result = readObject(objId, op->getReadTarget());
        result = result && op->update();
        if (result && op->getWriteSource() != nullptr)
            result = storeObject(op->getWriteSource());
    }
    return result;
}

void CClassClass::setCreator(SERI::IComplexTypeFactory* creator)
{
    TCSI_ASSERT(creator != nullptr);
    m_creator = creator;
}

CClassClass* CClassClass::findClass(const std::vector<CClassClass*>& collection,
                                    const std::string& name)
{
    const std::string key = upperCase(name);
    auto it = std::lower_bound(
        collection.begin(), collection.end(), key,
        [](const CClassClass* entry, const std::string& k) { return entry->m_name < k; });
    return it != collection.end() && (*it)->m_name == key ? *it : nullptr;
}

CClassClassList::~CClassClassList()
{
    for (CClassClass* entry : *this)
        delete entry;
}

void CClassClass::registerCatalog(const std::vector<CClassClass*>* collection)
{
    const std::vector<CClassClass*>* none = nullptr;
    TCSI_ASSERT(s_registeredCatalog.compare_exchange_strong(none, collection));
}

void CClassClass::unregisterCatalog()
{
    s_registeredCatalog.store(nullptr);
}

CClassClass* CClassClass::findRegisteredClass(const std::string& name)
{
    const std::vector<CClassClass*>* catalog = s_registeredCatalog.load();
    return catalog != nullptr ? findClass(*catalog, name) : nullptr;
}

bool CClassClass::holdsObject(uint16_t objId) const
{
    std::string bytes;
    if (m_archive != nullptr && m_archive->read(m_clsId, objId, bytes))
        return true;
    if (m_importFileName.empty())
        return false;
    FSAI::IAbstractFactory* files = FSAI::IAbstractFactory::getInstance();
    std::string location;
    const std::string file = importFileOf(objId, nullptr, location);
    for (const std::string& name : {file, file + IMPORTED_SUFFIX})
        for (const std::string& place : importPlaces(location, name))
            if (files != nullptr && files->exists(place))
                return true;
    return false;
}

CClassClass* CClassClass::findClassInCatalog(const std::string& name)
{
    const std::vector<CClassClass*>* catalog = s_registeredCatalog.load();
    TCSI_ASSERT(catalog != nullptr);
    return findClass(*catalog, name);
}

} // namespace PLA
