// The serialisable object under which the whole class catalog is stored ("CLASS_CATALOG",
// class 1, object 1 of "ClassCatalog.oba"): one collection of catalog entries, sorted by name
// after reading so that look-ups can search it. It is also the factory of the entries it
// reads. The list is the caller's; entries read are owned by it.
#pragma once

#include "serialisation/SERI/IComplexType.h"
#include "serialisation/SERI/IComplexTypeFactory.h"

#include <string>
#include <vector>

namespace PLA
{

class CClassClass;
class CFlashFileArchive;

class CCatalogLoader : public SERI::IComplexType, public SERI::IComplexTypeFactory
{
public:
    explicit CCatalogLoader(std::vector<CClassClass*>* catalog) : m_catalog(catalog) {}

    const char* getName() const override { return "CLASS_CATALOG"; }
    void serializeAttributes(SERI::ISerContext& context) override;
    // Deletes the entries the list held, reads, sorts by name. An import (a text input) is
    // checked against the catalog the machine has stored, when load gave the entry it is
    // stored through: an imported class that the stored catalog holds under another id keeps
    // its stored entry, so its stored objects stay its own, and another imported class under
    // that id is not taken; nor is a class under the catalog's own id 1. Each is said naming
    // the class, the id and the stored one; the rest of the import is taken.
    void read(SERI::IInputStreamer& streamer) override;
    SERI::IComplexType* create(const std::string& className) override;
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }

    // Loads the catalog into the list through the catalog's own entry (bound to the archive):
    // from the catalog's import file when there is one, else from the archive. When neither
    // gives a catalog but an earlier import was kept ("<import>.imported"), a stored catalog
    // file is moved aside as "<archive>.damaged", that is reported, and the catalog is made
    // again from the kept import; object ids that the archives hold by then are taken out of
    // its free ids, so none is handed out twice. False when no catalog could be had.
    static bool load(CClassClass& entry, CFlashFileArchive& archive,
                     std::vector<CClassClass*>* catalog);

    // The first part of the catalog's import file name: empty at program start, set during
    // start-up before the catalog is loaded.
    static std::string getImportPrefix();
    // Makes the prefix text followed by "_".
    static void setImportPrefix(const std::string& text);

private:
    // The checks of an import against the catalog stored through m_storedThrough.
    void checkImport(SERI::IInputStreamer& streamer);

    std::vector<CClassClass*>* m_catalog;
    // The catalog's own entry, bound to its archive, while load reads through it.
    CClassClass* m_storedThrough = nullptr;
    uint16_t m_objectId = 1;
};

} // namespace PLA
