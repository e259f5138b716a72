// One entry of the class catalog: for a class whose objects the system keeps, its class id,
// upper-case name, the archive that holds its objects, the import file names from which
// objects are taken in preference, the object ids still free, and whether records are
// compressed. The storage handler owns the entries and binds each to its archive; all entry
// operations run on the handler's "PLA" thread.
//
// An import file is kept aside as "<file>.imported" once its object is stored: by the import
// itself, or by a store of the object that supersedes an import not taken yet. An object that
// was imported once and is lost with damaged data is made again from that kept file; a removed
// object's kept file becomes "<file>.removed", so it is not made again.
//
// A stored object is one record of the archive under (class id, object id): the class name,
// object id and version (not for the "Eeprom" archive), then the object's attributes in the
// binary object format, as one zlib stream (level 0 when the class is not stored compressed,
// so that every record reads back through the same inflating reader).
#pragma once

#include "serialisation/SERI/IComplexType.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace FSAI
{
class IArchiveAccess;
}
namespace SERI
{
class IComplexTypeFactory;
}
namespace PLAI
{
class IInstanceUpdateOperator;
}

namespace PLA
{

class CClassClass : public SERI::IComplexType
{
public:
    // The archive name that selects the EEPROM's service-object archive.
    static constexpr const char* EEPROM_ARCHIVE = "Eeprom";
    // The folder of import files.
    static constexpr const char* IMPORT_LOCATION = "v:\\";
    // What an import file is renamed to once its object is stored and on the medium.
    static constexpr const char* IMPORTED_SUFFIX = ".imported";
    // What a kept import file is renamed to when its object is removed: it is not made again.
    static constexpr const char* REMOVED_SUFFIX = ".removed";

    CClassClass() = default;
    // Keeps the name as given.
    CClassClass(SERI::IComplexTypeFactory* creator, uint16_t clsId, const std::string& name,
                const std::string& archiveName, const std::string& importFileName,
                const std::string& importFileExt);

    // The base read, then the name is made upper case.
    void read(SERI::IInputStreamer& streamer) override;
    const char* getName() const override { return "CClassClass"; }
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return m_clsId; }
    void setObjectId(uint16_t id) override { m_clsId = id; }

    bool readObject(uint16_t objId, SERI::IComplexType* object);
    // Fills the object from its import file and stores it; once the stored record and what it
    // refers to are on the medium, the import file is kept as "<file>.imported". False leaves
    // the import file where it was.
    bool importObject(SERI::IComplexType* object, SERI::IComplexTypeFactory* creator,
                      const char* fileName);
    // Whether a base name, in any letter case, names an import file of the class's objects
    // (its import name without folder, an object id and its extension) or its kept copy.
    bool isImportFileName(const std::string& baseName) const;
    // The import file an earlier import of the object kept ("<file>.imported"), where an
    // import file would be looked for (fileName as in loadObject); empty when there is none.
    std::string findKeptImport(const SERI::IComplexType& object,
                               const char* fileName = nullptr) const;
    // After a load of object objId that failed: an object that was imported once (its import
    // file kept) and is now missing from the archive, or whose record cannot be read, was lost
    // with damaged data. That is reported naming the archive (a damaged one is kept as
    // "<archive>.damaged"), and the object is imported again from the kept file and stored.
    // False when there is no kept import or it cannot be imported.
    bool remakeFromKeptImport(SERI::IComplexType* object, uint16_t objId,
                              SERI::IComplexTypeFactory* creator, const char* fileName);
    bool loadObject(SERI::IComplexType*& object, uint16_t objId, SERI::IComplexTypeFactory* creator,
                    const char* fileName);
    // Writes the object's record. An import file still waiting for the object (fileName as in
    // loadObject) would replace it at its next load: once the record is on the medium, that
    // file is kept aside as "<file>.imported", as an import keeps it, so the object stored is
    // the one loaded. False also when the record could not be put on the medium before that.
    // A class without an import file name has no import file.
    bool storeObject(SERI::IComplexType* object, const char* fileName = nullptr);
    // Whether the object is there to load: stored in the archive, or an import file of it (or
    // its kept copy) in any place a load looks in.
    bool holdsObject(uint16_t objId) const;
    // 0 once the id range is used up.
    uint16_t takeNextObjectId();
    // Takes an id that is in use out of the free ids: a given-back one is removed, and the
    // counter moves past it.
    void reserveObjectId(uint16_t objId);
    bool removeObject(uint16_t objId, bool giveIdBack);
    bool removeAll();
    bool updateAllOfClass(PLAI::IInstanceUpdateOperator* op);

    void setCreator(SERI::IComplexTypeFactory* creator);
    SERI::IComplexTypeFactory* getCreator() const { return m_creator; }
    const std::string& getArchiveName() const { return m_archiveName; }
    const std::string& getImportFileName() const { return m_importFileName; }
    void setImportFileName(const std::string& name) { m_importFileName = name; }
    void setArchive(FSAI::IArchiveAccess* archive) { m_archive = archive; }
    FSAI::IArchiveAccess* getArchive() const { return m_archive; }
    void setPropertyStreamClass(CClassClass* entry) { m_propertyStreamClass = entry; }
    bool getExchangeMode() const { return m_exchangeMode; }
    void setExchangeMode(bool on) { m_exchangeMode = on; }
    bool isStoredApart() const { return m_storedApart; }
    bool isStoreCompressed() const { return m_storeCompressed; }
    const std::string& getClassName() const { return m_name; }
    uint16_t getClsId() const { return m_clsId; }
    const std::deque<uint16_t>& getNextObjIds() const { return m_nextObjIds; }
    void setNextObjIds(const std::deque<uint16_t>& ids) { m_nextObjIds = ids; }

    // Binary search of the name-sorted collection; any letter case.
    static CClassClass* findClass(const std::vector<CClassClass*>& collection,
                                  const std::string& name);
    static void registerCatalog(const std::vector<CClassClass*>* collection);
    static void unregisterCatalog();
    static CClassClass* findClassInCatalog(const std::string& name);
    // As findClassInCatalog, but null also while no catalog is registered.
    static CClassClass* findRegisteredClass(const std::string& name);
    static std::string upperCase(std::string text);

private:
    // The import file's name for the object of that id (the one given, or the class's name,
    // the object id and the extension), and the location it is looked for under.
    std::string importFileOf(uint16_t objId, const char* fileName, std::string& location) const;
    // Where a load looks for the file, in its order: under the location, on the card
    // (CARD_PLACE), by its base name in the current folder.
    static constexpr std::size_t CARD_PLACE = 1;
    static std::vector<std::string> importPlaces(const std::string& location,
                                                 const std::string& file);
    // The first place the file is found; empty when it is nowhere (or the name has wildcards).
    static std::string findImportFile(const std::string& location, const std::string& file,
                                      std::string* cardBytes = nullptr);
    // Writes the object's record, keeping the bytes handed to the archive.
    bool writeRecord(SERI::IComplexType* object, std::string& stored);
    // The import files a load of the object would take, on the machine's own folders (a card's
    // file is brought in deliberately and stays for its load), kept aside once the stored
    // objects are on the medium.
    bool retirePendingImports(const SERI::IComplexType& object, const char* fileName);
    // Puts this class's archive and those of the registered catalog on the medium.
    bool syncStored();
    // The import file found as it is now (its card bytes for a card's file): another stamp
    // means another file to read.
    static std::string importStamp(const std::string& found, const std::string* cardBytes);
    // Says that the import file found (with its card bytes, for a card's file) could not be
    // read, or is empty.
    static void reportUnreadableImport(const std::string& found, const std::string* cardBytes);
    // Whether the archive gives back the bytes stored for the object (a record's padding aside).
    bool readsBackAs(uint16_t objId, const std::string& stored);

    std::string m_archiveName;
    CClassClass* m_propertyStreamClass = nullptr;
    uint16_t m_clsId = 0;
    SERI::IComplexTypeFactory* m_creator = nullptr;
    std::string m_importFileExt = ".xml";
    std::string m_importFileName;
    std::string m_name;
    std::deque<uint16_t> m_nextObjIds;
    // The stamp of the import file last refused (importStamp); empty when none was.
    std::string m_refusedImport;
    bool m_storedApart = true;
    bool m_storeCompressed = true;
    bool m_exchangeMode = false;
    FSAI::IArchiveAccess* m_archive = nullptr;
};

// The entries of a class catalog, owned by the list: they are deleted with it. It is the
// collection a catalog is read into (CCatalogLoader) and searched in (findClass).
class CClassClassList : public std::vector<CClassClass*>
{
public:
    CClassClassList() = default;
    ~CClassClassList();
    CClassClassList(const CClassClassList&) = delete;
    CClassClassList& operator=(const CClassClassList&) = delete;
};

} // namespace PLA
