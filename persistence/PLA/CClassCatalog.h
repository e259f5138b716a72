// A read-only copy of the class catalog for the platform emulator, which looks up the import
// file of its expression namespace before the storage handler exists. It reads the catalog
// from its import file or from "ClassCatalog.oba" once, at construction, on the caller's
// thread, and sets the process-wide import prefix from its version record on the way. It lives
// for one look-up and frees its entries, archive and version record when it goes.
#pragma once

#include "ExternalSource/PrecompiledHeader/CVersionInfo.h"
#include "persistence/PLA/CClassClass.h"
#include "persistence/PLA/CFlashFileArchive.h"

#include <memory>
#include <string>
#include <vector>

namespace PLA
{

class CClassCatalog
{
public:
    CClassCatalog();
    virtual ~CClassCatalog();
    CClassCatalog(const CClassCatalog&) = delete;
    CClassCatalog& operator=(const CClassCatalog&) = delete;

    // Any letter case; the first entry in collection order with that name, or null.
    CClassClass* findClass(const std::string& name) const;
    const std::vector<CClassClass*>& getEntries() const { return m_entries; }
    const CVersionInfo& getVersion() const { return m_version; }

protected:
    // Reads the catalog into the entries; the outcome of the read is not looked at: without a
    // stored catalog the copy is empty.
    virtual void load();

private:
    CClassClassList m_entries;
    CVersionInfo m_version;
    std::unique_ptr<CFlashFileArchive> m_archive;
};

} // namespace PLA
