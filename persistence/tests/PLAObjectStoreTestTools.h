// Helpers of the class catalog and storage handler tests: a small stored class, a catalog
// written straight into "ClassCatalog.oba", and python3's view of archive records.
#pragma once

#include "persistence/FSAI/IArchiveAccess.h"
#include "persistence/PLA/CCatalogLoader.h"
#include "persistence/PLA/CClassClass.h"
#include "persistence/PLA/CFlashFileArchive.h"
#include "persistence/PLA/CStorageHandler.h"
#include "persistence/tests/PLAPersistenceStandIn.h"
#include "persistence/tests/PLAStoreTestTools.h"
#include "persistence/tests/ZIPTestTools.h"
#include "serialisation/SERI/AComplexType.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/SERI/IComplexTypeFactory.h"

#include <deque>
#include <string>
#include <vector>

namespace plastore
{

// The object the storage tests store and read back, with one number and one text. Its type name
// "TestConfig" is also the name of a catalog row in the storage handler test, so a request without
// a class name still finds its class there.
class CTestConfig : public SERI::AComplexType
{
public:
    SERI_TYPE_NAME("TestConfig")
    void serializeAttributes(SERI::ISerContext& context) override
    {
        // The names given here are the element names of the import files: <Value>1 </Value> ends
        // up in value.
        SERI::declare(context, "Value", value);
        SERI::declare(context, "Text", text);
    }
    int32_t value = 0;
    std::string text;
};

class CTestConfigFactory : public SERI::IComplexTypeFactory
{
public:
    // Makes a CTestConfig whatever name is asked for. The new object belongs to whoever receives
    // it; the select test deletes it.
    SERI::IComplexType* create(const std::string&) override { return new CTestConfig(); }
};

struct SCatalogEntry
{
    uint16_t clsId;
    std::string name;
    std::string archive;
    // The ids the class hands out next: with {1} the first object stored without an id becomes
    // object 1.
    std::deque<uint16_t> nextIds;
};

// Writes the catalog as record (1, 1) of "ClassCatalog.oba", as the storage handler would.
inline void writeCatalog(const std::vector<SCatalogEntry>& wanted)
{
    // The entries are owned by this function and freed by its last loop; the loader only gets the
    // address of the vector, so both must stay until storeObject has returned.
    std::vector<PLA::CClassClass*> entries;
    for (const SCatalogEntry& row : wanted)
    {
        auto* entry =
            new PLA::CClassClass(nullptr, row.clsId, row.name, row.archive, row.name, ".xml");
        entry->setNextObjIds(row.nextIds);
        entries.push_back(entry);
    }
    // Declared before self, which keeps a pointer to it, so that it is destroyed after self.
    PLA::CFlashFileArchive archive("ClassCatalog.oba");
    PLA::CClassClass self(nullptr, 1, "CLASS_CATALOG", "ClassCatalog.oba", "", ".xml");
    self.setArchive(&archive);
    PLA::CCatalogLoader loader(&entries);
    // An EXPECT and not an ASSERT, so that a failed store still reaches the loop that deletes the
    // entries.
    EXPECT_TRUE(self.storeObject(&loader));
    for (PLA::CClassClass* entry : entries)
        delete entry;
}

// python3's reading of one record of an archive, inflated, in hex.
inline std::string inflatedRecord(const std::string& archivePath, int clsId, int objId)
{
    // Each record starts with 8 bytes in little-endian order: class id, object id and a length
    // that includes these 8 bytes. A record of length 50 at offset 0 has its data in bytes 8 to
    // 49, and the next starts at 50. A length of 0 advances by 8, so the loop still ends.
    std::string out =
        ziptest::run(ziptest::python() +
                     " -c '\n"
                     "import struct, sys, zlib\n"
                     "d = open(sys.argv[1], \"rb\").read(); p = 0\n"
                     "while p < len(d):\n"
                     "    c, o, n = struct.unpack_from(\"<HHI\", d, p)\n"
                     "    if (c, o) == (" +
                     std::to_string(clsId) + ", " + std::to_string(objId) +
                     "):\n"
                     "        print(zlib.decompressobj().decompress(d[p + 8:p + n]).hex())\n"
                     "    p += n or 8\n"
                     "' " +
                     ziptest::shellQuote(archivePath));
    // Removes the newline that print adds. A record that is not found gives an empty string.
    if (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

// The persistence manager's requests, handed to a storage handler as the real manager does.
class CHandlerPersistence : public platest::CPersistenceStandIn
{
public:
    // The handler is borrowed: it must outlive this object.
    explicit CHandlerPersistence(PLA::CStorageHandler* handler) : m_handler(handler) {}
    void deleteObject(const std::string& className, uint16_t objId,
                      PLAI::IReceiveDataCB* callback) override
    {
        m_handler->deleteObject(className, objId, callback);
    }
    PLAI::IStorageHandler* getStorageHandler() override { return m_handler; }
    bool hasClass(const char* className) override { return m_handler->hasClass(className); }
    bool loadObject(SERI::IComplexType* object, const char* className) override
    {
        return m_handler->loadObject(object, className);
    }
    // Goes straight to the handler's own overload, bypassing the base's detour through the
    // object's name.
    bool loadObject(SERI::IComplexType* object) override { return m_handler->loadObject(object); }
    void selectObject(const std::string& className, uint16_t objId,
                      SERI::IComplexTypeFactory* creator, PLAI::IReceiveDataCB* callback) override
    {
        m_handler->selectObject(className, objId, creator, callback);
    }
    void storeObject(SERI::IComplexType* object, PLAI::IReceiveDataCB* callback) override
    {
        m_handler->storeObject(object, callback);
    }

private:
    PLA::CStorageHandler* m_handler;
};

} // namespace plastore
