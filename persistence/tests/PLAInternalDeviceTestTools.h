// The fixture of the internal storage device tests: a fresh data folder with a class catalog
// that holds the two folder-catalog classes and the stitch class "SewAlphabets", a storage
// handler on its "PLA" thread, folder catalogs seeded as stored objects, and a client callback
// that records the one answer of each request.
#pragma once

#include "persistence/PCC/CCatalogEntry.h"
#include "persistence/PCC/CCatalogFolder.h"
#include "persistence/PLA/CChildNodeLoader.h"
#include "persistence/PLA/CStorageHandler.h"
#include "persistence/PLAI/CAccessSynch.h"
#include "persistence/SDDI/CDeviceCatalogReader.h"
#include "persistence/SDDI/CDeviceCatalogWriter.h"
#include "persistence/SDDI/ILogicDeviceClientCB.h"
#include "persistence/tests/PCCTestTools.h"
#include "persistence/tests/PLAObjectStoreTestTools.h"
#include "platform/oxf/OXF.h"
#include "runtime/tests/MSGITestSupport.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace plaplaces
{

// The one answer of a device request.
class CAnswer : public SDDI::ILogicDeviceClientCB
{
public:
    void logicDeviceCatalogChanged(const SDDI::CFolderHandle&) override { note("changed"); }
    void logicDeviceError() override { note("error"); }
    void logicDeviceReceiveEntry(const SDDI::CEntryHandle& e) override
    {
        entry = e;
        note("entry");
    }
    void logicDeviceReceiveEntryName(const std::string& n) override
    {
        name = n;
        note("name");
    }
    void logicDeviceReceiveFolder(const SDDI::CFolderHandle& f) override
    {
        folder = f;
        note("folder");
    }
    void logicDeviceReceiveReader(const SDDI::CReaderHandle& r) override
    {
        reader = r;
        note("reader");
    }
    void logicDeviceReceiveWriter(const SDDI::CWriterHandle& w) override
    {
        writer = w;
        note("writer");
    }
    void logicDeviceSuccess() override { note("success"); }

    std::vector<std::string> answers;
    SDDI::CEntryHandle entry;
    SDDI::CFolderHandle folder;
    SDDI::CReaderHandle reader;
    SDDI::CWriterHandle writer;
    std::string name;

private:
    void note(const char* what) { answers.emplace_back(what); }
};

// An element factory for writing only.
class CNoElements : public SERI::IComplexTypeFactory
{
public:
    SERI::IComplexType* create(const std::string&) override { return nullptr; }
};

// TBase: the fixture the store folder is made over (the messaging fixture, or one that also
// makes the subsystem under test).
template <class TBase> class TPlacesFixture : public plastore::TStoreFolder<TBase>
{
protected:
    using Folder = plastore::TStoreFolder<TBase>;

    void SetUp() override
    {
        Folder::SetUp();
        FSAI::IArchiveAccess::registerArchiveCreator(1, &PLA::CFlashFileArchive::create);
        m_pla = std::make_unique<MSGITest::CTestThread>("PLA", 0);
    }
    void TearDown() override
    {
        stopHandler();
        m_pla.reset();
        Folder::TearDown();
    }

    // The catalog classes, "SewAlphabets", and the seeded tree: SEW root catalog 1 with the
    // folder INTERN_SEW_STITCHES (2) holding SewAlphabets (3); EBY root catalog 1 with
    // INTERN_EBY_DESIGNS (2) holding EmbroideryUserDesigns (3) with Motifs (4) and MyDesign (5).
    void seedTree()
    {
        plastore::writeCatalog({{10, "INTERN_SEW_STITCHES", "Catalogs.oba", {4}},
                                {11, "INTERN_EBY_DESIGNS", "Catalogs.oba", {6}},
                                {20, "SewAlphabets", "Stitches.oba", {1}}});
        startHandler();
        storeCatalog("INTERN_SEW_STITCHES", 1, {{"INTERN_SEW_STITCHES", 2}});
        storeCatalog("INTERN_SEW_STITCHES", 2, {{"SewAlphabets", 3}});
        storeCatalog("INTERN_SEW_STITCHES", 3, {});
        storeCatalog("INTERN_EBY_DESIGNS", 1, {{"INTERN_EBY_DESIGNS", 2}});
        storeCatalog("INTERN_EBY_DESIGNS", 2, {{"EmbroideryUserDesigns", 3}});
        storeCatalog("INTERN_EBY_DESIGNS", 3, {{"Motifs", 4}, {"MyDesign", 5}});
        storeCatalog("INTERN_EBY_DESIGNS", 4, {});
        storeCatalog("INTERN_EBY_DESIGNS", 5, {});
    }

    // Stores a folder catalog of folders (name, folder id) as a device would.
    void storeCatalog(const std::string& className, uint16_t id,
                      const std::vector<std::pair<std::string, uint16_t>>& folders)
    {
        PCC::IChildNodeFactory::ChildList children;
        for (const auto& [name, folderId] : folders)
        {
            PCC::CCatalogNodeHandle folder(
                new PCC::CCatalogFolder(name, nullptr, new pcctest::CMemoryFactory));
            folder->setObjectId(folderId);
            children.push_back(folder);
        }
        CNoElements none;
        PLA::CChildNodeLoader loader(children, className, &none);
        loader.setObjectId(id);
        PLAI::CAccessSynch synch;
        handler->storeObject(&loader, &synch);
        synch.wait();
        ASSERT_TRUE(synch.isSucceeded()) << className << " " << id;
    }

    void startHandler()
    {
        m_pla->run([this] {
            handler = std::make_unique<PLA::CStorageHandler>(m_pla->get());
            ASSERT_TRUE(handler->startBehavior());
        });
    }
    void stopHandler()
    {
        OXF::waitAllIdle();
        if (handler != nullptr)
            m_pla->run([this] { handler.reset(); });
    }

    std::unique_ptr<MSGITest::CTestThread> m_pla;
    std::unique_ptr<PLA::CStorageHandler> handler;
};

using CPlacesFixture = TPlacesFixture<MSGITest::CMessagingFixture>;

// The names of a folder's children with their TAV_CATALOG_NODE_INDEX, "name:index".
inline std::vector<std::string> listing(const SDDI::CFolderHandle& folder)
{
    std::vector<PCC::CCatalogNodeHandle> children;
    folder->getSortedChildren(-1, true, children);
    std::vector<std::string> out;
    for (const PCC::CCatalogNodeHandle& child : children)
    {
        const PARI::CParameterPtr index = child->getProperty(PARI::TAV_CATALOG_NODE_INDEX);
        out.push_back(child->getName() + ":" +
                      (index.isNull()
                           ? std::string("-")
                           : std::to_string(index->getValue(PARI::TEMP, true)->getLong())));
    }
    return out;
}

} // namespace plaplaces
