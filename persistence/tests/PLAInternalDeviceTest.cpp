// The internal stitch and design folders on a real temporary data folder: folders made, listed,
// renumbered and deleted through the stored folder catalogs, surviving a second storage handler
// over the same folder; unsafe names refused; designs read, written, renamed and deleted in one
// place; proposed names; capacities; and the catalogs of a fresh data folder.
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/EParameterId.h"
#include "persistence/PLA/CArchiveBasedDevice.h"
#include "persistence/PLA/CCatalogLoader.h"
#include "persistence/PLA/CFileBasedDevice.h"
#include "persistence/PLA/CInternalCatalogNodeFactory.h"
#include "persistence/PLA/CPersistenceMGR.h"
#include "persistence/tests/PLAInternalDeviceTestTools.h"
#include "serialisation/tests/EXMRecordingManager.h"
#include "serialisation/tests/SERIFileContainerFake.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>

using plaplaces::CAnswer;
using plaplaces::listing;
using plastore::CTestConfig;

namespace
{

// Two spellings of one place: USER_DESIGNS is the backslash path handed to the file based devices,
// and MY_DESIGN_FOLDER is where the files of the device named MyDesign then turn up below the
// test's data folder, with "V/" in front and the device name behind. Change them together.
const char* const USER_DESIGNS = "EBY_DATA\\INTERN_EBY_DESIGNS\\EmbroideryUserDesigns";
const char* const MY_DESIGN_FOLDER =
    "V/EBY_DATA/INTERN_EBY_DESIGNS/EmbroideryUserDesigns/MyDesign/";

// Takes over the raw pointers: each parameter goes straight into a CParameterPtr, so pass a
// freshly made one and do not use it again afterwards.
SDDI::CNodePropertySetHandle properties(std::initializer_list<PARI::CParameter*> parameters)
{
    SDDI::CNodePropertySetHandle set(new SDDI::CNodePropertySet);
    for (PARI::CParameter* parameter : parameters)
        set->addParameter(PARI::CParameterPtr(parameter));
    return set;
}

} // namespace

// Puts one archive based and two file based devices on the seeded folder tree, all on the one
// storage handler of the base fixture. Tests send requests through ask() and then look into `last`
// for what came with the answer.
class PLAInternalDevice : public plaplaces::CPlacesFixture
{
protected:
    void SetUp() override
    {
        // The order matters: the base makes the data folder and the "PLA" thread, seedTree()
        // writes the class catalog and starts the handler on that thread, and the devices are
        // built last because they take handler.get().
        plaplaces::CPlacesFixture::SetUp();
        seedTree();
        makeDevices();
    }
    void TearDown() override
    {
        // The devices were given a bare pointer to the handler, so they go first; the base then
        // stops the handler and takes the folder down.
        dropDevices();
        plaplaces::CPlacesFixture::TearDown();
    }
    void makeDevices()
    {
        // The number is the id of the stored folder catalog in which the device looks up its own
        // name. In the seeded tree catalog 2 of INTERN_SEW_STITCHES lists SewAlphabets, and
        // catalog 3 of INTERN_EBY_DESIGNS lists both Motifs and MyDesign.
        alphabets = RcHandle<PLA::CArchiveBasedDevice>(
            new PLA::CArchiveBasedDevice("INTERN_SEW_STITCHES", "SewAlphabets", 2, handler.get(),
                                         "SEW_DATA\\INTERN_SEW_STITCHES"));
        myDesign = RcHandle<PLA::CFileBasedDevice>(new PLA::CFileBasedDevice(
            "INTERN_EBY_DESIGNS", "MyDesign", 3, handler.get(), USER_DESIGNS));
        motifs = RcHandle<PLA::CFileBasedDevice>(new PLA::CFileBasedDevice(
            "INTERN_EBY_DESIGNS", "Motifs", 3, handler.get(), USER_DESIGNS));
    }
    void dropDevices()
    {
        alphabets.reset();
        myDesign.reset();
        motifs.reset();
    }
    // A second handler and device set over the same data folder.
    void restart()
    {
        // The data folder and the "PLA" thread stay; the handler and the devices are made anew.
        // What a test sees after this call therefore comes from stored records, not from lists the
        // old objects had in memory. Folder handles from before belong to the old devices, so open
        // the root again.
        dropDevices();
        stopHandler();
        startHandler();
        makeDevices();
    }
    // Opens the device's catalog anew on each call. A wrong answer is only an EXPECT failure here
    // and leaves the returned handle as the answer had it, so a test that goes on to use the
    // folder should check isNull() first.
    SDDI::CFolderHandle root(SDDI::ILogicDeviceProvider& device)
    {
        CAnswer answer;
        device.openCatalog(&answer);
        EXPECT_EQ(answer.answers, std::vector<std::string>{"folder"}) << device.getName();
        return answer.folder;
    }
    // Runs one request and returns the kind of its answer, such as "entry" or "error". It does not
    // wait, so it suits requests that call back before they return. No answer gives "none", and
    // more than one fails the count.
    std::string ask(const std::function<void(CAnswer&)>& request)
    {
        CAnswer answer;
        request(answer);
        EXPECT_EQ(answer.answers.size(), 1u);
        // Overwritten by the next ask(), so a test copies out an entry or name that it needs for
        // longer.
        last = answer;
        return answer.answers.empty() ? "none" : answer.answers.front();
    }

    RcHandle<PLA::CArchiveBasedDevice> alphabets;
    RcHandle<PLA::CFileBasedDevice> myDesign;
    RcHandle<PLA::CFileBasedDevice> motifs;
    CAnswer last;
};

TEST_F(PLAInternalDevice, FoldersAreCreatedListedAndDeletedWithTheirNumbersAndSurviveARestart)
{
    // Both kinds of device go through the same steps by way of their common base, so folder
    // handling has to behave alike whether the entries are archive objects or files.
    for (PLA::CInternalStorage* device : {static_cast<PLA::CInternalStorage*>(alphabets.get()),
                                          static_cast<PLA::CInternalStorage*>(myDesign.get())})
    {
        SCOPED_TRACE(device->getName());
        SDDI::CFolderHandle top = root(*device);
        ASSERT_FALSE(top.isNull());
        EXPECT_TRUE(listing(top).empty());
        for (const char* name : {"A", "B", "C"})
            EXPECT_EQ(ask([&](CAnswer& a) { device->createFolder(name, top, &a); }), "folder")
                << name;
        EXPECT_EQ(ask([&](CAnswer& a) { device->createFolder("B", top, &a); }), "error")
            << "exists";
        EXPECT_EQ(listing(top), (std::vector<std::string>{"A:1", "B:2", "C:3"}));
        EXPECT_EQ(ask([&](CAnswer& a) { device->deleteFolder("B", top, &a); }), "success");
        // The number is the position in the list, not something fixed at creation: with B gone, C
        // moves from 2 to 1 + 1 = 2 places counted from A, so it reads "C:2" instead of "C:3".
        EXPECT_EQ(listing(top), (std::vector<std::string>{"A:1", "C:2"}));
        // findChild() gives a general node, while the requests want a folder. If C were missing or
        // not a folder, the cast would give null and the next assertion would stop the test.
        SDDI::CFolderHandle c =
            SDDI::CFolderHandle(dynamic_cast<PCC::CCatalogFolder*>(top->findChild("C")));
        ASSERT_FALSE(c.isNull());
        EXPECT_EQ(ask([&](CAnswer& a) { device->createFolder("inner", c, &a); }), "folder");
        // C now holds "inner", so the delete is refused, and the listing below shows that the
        // refusal changed nothing.
        EXPECT_EQ(ask([&](CAnswer& a) { device->deleteFolder("C", top, &a); }), "error")
            << "not empty";
        EXPECT_EQ(listing(top), (std::vector<std::string>{"A:1", "C:2"}));
    }

    restart();
    for (PLA::CInternalStorage* device : {static_cast<PLA::CInternalStorage*>(alphabets.get()),
                                          static_cast<PLA::CInternalStorage*>(myDesign.get())})
    {
        SCOPED_TRACE(device->getName());
        SDDI::CFolderHandle top = root(*device);
        ASSERT_FALSE(top.isNull());
        EXPECT_EQ(listing(top), (std::vector<std::string>{"A:1", "C:2"}));
        SDDI::CFolderHandle c =
            SDDI::CFolderHandle(dynamic_cast<PCC::CCatalogFolder*>(top->findChild("C")));
        ASSERT_FALSE(c.isNull());
        EXPECT_EQ(listing(c), std::vector<std::string>{"inner:1"});
        // The inner folder has to go first; after that the same delete of C that was refused
        // before the restart succeeds.
        EXPECT_EQ(ask([&](CAnswer& a) { device->deleteFolder("inner", c, &a); }), "success");
        EXPECT_EQ(ask([&](CAnswer& a) { device->deleteFolder("C", top, &a); }), "success");
        EXPECT_EQ(listing(top), std::vector<std::string>{"A:1"});
    }
}

TEST_F(PLAInternalDevice, TheRootIsFoundInAnyLetterCaseAndAMissingOneIsAnError)
{
    // The path "x" plays no part here because no entry data is touched. The lookup ignores letter
    // case, but the folder that comes back carries the stored spelling.
    PLA::CArchiveBasedDevice upper("INTERN_SEW_STITCHES", "SEWALPHABETS", 2, handler.get(), "x");
    CAnswer found;
    upper.openCatalog(&found);
    ASSERT_EQ(found.answers, std::vector<std::string>{"folder"});
    EXPECT_EQ(found.folder->getName(), "SewAlphabets");
    // Two ways of not finding the root give the same answer: catalog 2 can be read but lists no
    // "Quilt", while no catalog 9 was ever seeded.
    PLA::CArchiveBasedDevice absent("INTERN_SEW_STITCHES", "Quilt", 2, handler.get(), "x");
    CAnswer missing;
    absent.openCatalog(&missing);
    EXPECT_EQ(missing.answers, std::vector<std::string>{"error"});
    PLA::CArchiveBasedDevice noCatalog("INTERN_SEW_STITCHES", "Quilt", 9, handler.get(), "x");
    CAnswer empty;
    noCatalog.openCatalog(&empty);
    EXPECT_EQ(empty.answers, std::vector<std::string>{"error"});
}

TEST_F(PLAInternalDevice, NamesThatLeaveTheirFolderAreRefusedBeforeAnyPathIsMade)
{
    SDDI::CFolderHandle designs = root(*myDesign);
    SDDI::CFolderHandle stitches = root(*alphabets);
    // Covers steps to the parent folder, both kinds of path separator, a drive colon and a line
    // break. Backslashes count although the host's file system uses slashes, since the device
    // paths are written with them.
    const std::string bad[] = {
        "..", "..\\..\\..\\ClassCatalog.oba", "a\\b", "a/b", "C:evil", "x\ny", ""};
    for (const std::string& name : bad)
    {
        EXPECT_EQ(ask([&](CAnswer& a) { myDesign->createEntry(name.c_str(), {}, designs, &a); }),
                  "error")
            << name;
        EXPECT_EQ(ask([&](CAnswer& a) { myDesign->createFolder(name.c_str(), designs, &a); }),
                  "error")
            << name;
        EXPECT_EQ(ask([&](CAnswer& a) { alphabets->createFolder(name.c_str(), stitches, &a); }),
                  "error")
            << name;
    }
    // An error answer alone would not show that nothing was recorded; the empty lists do, for the
    // file based and the archive based device.
    EXPECT_TRUE(listing(designs).empty());
    EXPECT_TRUE(listing(stitches).empty());

    ASSERT_EQ(ask([&](CAnswer& a) { myDesign->createEntry("Rose.exp", {}, designs, &a); }),
              "entry");
    SDDI::CEntryHandle rose = last.entry;
    for (const char* name : {"..\\Rose.exp", "../x", "a:b"})
    {
        // A rename is a property change: the new name arrives as TAV_CATALOG_NODE_NAME. It is a
        // second way for a name to reach a file path, so it has to refuse the same kinds of name
        // as createEntry().
        auto rename = properties(
            {new PARI::CParameter(PARI::TAV_CATALOG_NODE_NAME, new PARI::CVariant(name))});
        EXPECT_EQ(ask([&](CAnswer& a) { myDesign->changeCatalogEntry(rose, rename, false, &a); }),
                  "error")
            << name;
    }
    EXPECT_EQ(listing(designs), std::vector<std::string>{"Rose.exp:1"});
}

TEST_F(PLAInternalDevice, ADesignIsWrittenReadRenamedAndDeletedInItsFolder)
{
    SDDI::CFolderHandle designs = root(*myDesign);
    ASSERT_EQ(ask([&](CAnswer& a) { myDesign->makeUniqueName(designs, &a); }), "name");
    const std::string name = last.name;
    // An empty folder starts the count at 1, and MyDesign proposes its names with the extension.
    EXPECT_EQ(name, "MyDesign1.exp");
    auto readOnly = properties(
        {new PARI::CParameter(PARI::TAV_CATALOG_IS_READ_ONLY, new PARI::CVariant(false))});
    ASSERT_EQ(ask([&](CAnswer& a) { myDesign->createEntry(name.c_str(), readOnly, designs, &a); }),
              "entry");
    SDDI::CEntryHandle entry = last.entry;
    // A read-only flag of false is not kept as a property, so code that asks an entry
    // hasProperty() for it gets the answer no.
    EXPECT_FALSE(entry->hasProperty(PARI::TAV_CATALOG_IS_READ_ONLY));

    ASSERT_EQ(ask([&](CAnswer& a) { myDesign->openWriter(entry, &a); }), "writer");
    CTestConfig design;
    design.value = 77;
    design.text = "rose";
    ASSERT_TRUE(last.writer->writeObject(&design));
    // The file belongs in the device's own folder. No ".new" file may be left beside it after a
    // successful write, and nothing may appear directly in the data folder.
    EXPECT_TRUE(has(std::string(MY_DESIGN_FOLDER) + "MyDesign1.exp"));
    EXPECT_FALSE(has(std::string(MY_DESIGN_FOLDER) + "MyDesign1.exp.new"));
    EXPECT_FALSE(has("MyDesign1.exp"));

    // The same writer is used again on a file that now exists. Reading back 78 instead of 77 shows
    // that the second write replaced the first.
    design.value = 78;
    ASSERT_TRUE(last.writer->writeObject(&design)) << "over the existing file";
    ASSERT_EQ(ask([&](CAnswer& a) { myDesign->openReader(entry, &a); }), "reader");
    CTestConfig back;
    ASSERT_TRUE(last.reader->readObject(&back));
    EXPECT_EQ(back.value, 78);
    EXPECT_EQ(back.text, "rose");

    auto rename = properties(
        {new PARI::CParameter(PARI::TAV_CATALOG_NODE_NAME, new PARI::CVariant("Rose.exp"))});
    ASSERT_EQ(ask([&](CAnswer& a) { myDesign->changeCatalogEntry(entry, rename, false, &a); }),
              "entry");
    // The rename answers with an entry that carries the new name; the reader and the later checks
    // go through that one, not through the handle from before the rename.
    SDDI::CEntryHandle renamed = last.entry;
    EXPECT_EQ(renamed->getName(), "Rose.exp");
    EXPECT_FALSE(has(std::string(MY_DESIGN_FOLDER) + "MyDesign1.exp"));
    EXPECT_TRUE(has(std::string(MY_DESIGN_FOLDER) + "Rose.exp"));
    ASSERT_EQ(ask([&](CAnswer& a) { myDesign->openReader(renamed, &a); }), "reader");
    CTestConfig again;
    EXPECT_TRUE(last.reader->readObject(&again));
    // The content moved with the name: 78 is the value of the last write under the old name.
    EXPECT_EQ(again.value, 78);

    EXPECT_EQ(ask([&](CAnswer& a) { myDesign->deleteEntry("Rose.exp", designs, &a); }), "success");
    EXPECT_FALSE(has(std::string(MY_DESIGN_FOLDER) + "Rose.exp"));
    EXPECT_TRUE(listing(designs).empty());
}

TEST_F(PLAInternalDevice, AStitchEntryGetsTheNextObjectIdAndKeepsItsEntryWhenItsDataIsDiscarded)
{
    SDDI::CFolderHandle stitches = root(*alphabets);
    ASSERT_EQ(ask([&](CAnswer& a) { alphabets->createEntry("1", {}, stitches, &a); }), "entry");
    SDDI::CEntryHandle entry = last.entry;
    // The class was seeded with 1 as its next object id. The new entry takes 1 and the class moves
    // on to 2, so a later entry cannot be given the same object.
    EXPECT_EQ(PLA::CArchiveBasedDevice::objectIdOf(*entry), 1);
    EXPECT_EQ(handler->findClass("SewAlphabets")->getNextObjIds().front(), 2)
        << "catalog taken and kept";

    ASSERT_EQ(ask([&](CAnswer& a) { alphabets->openWriter(entry, &a); }), "writer");
    CTestConfig stitch;
    stitch.value = 5;
    ASSERT_TRUE(last.writer->writeObject(&stitch));
    ASSERT_EQ(ask([&](CAnswer& a) { alphabets->openReader(entry, &a); }), "reader");
    CTestConfig back;
    ASSERT_TRUE(last.reader->readObject(&back));
    EXPECT_EQ(back.value, 5);

    auto none =
        properties({new PARI::CParameter(PARI::TAV_CATALOG_NODE_NAME, new PARI::CVariant("2"))});
    // The third argument is true here, unlike in the design renames, yet the refused change must
    // leave the stitch data alone. The read that follows checks this.
    EXPECT_EQ(ask([&](CAnswer& a) { alphabets->changeCatalogEntry(entry, none, true, &a); }),
              "error")
        << "stitch entries are not renamed";
    ASSERT_EQ(ask([&](CAnswer& a) { alphabets->openReader(entry, &a); }), "reader");
    EXPECT_TRUE(last.reader->readObject(&back)) << "no entry, nothing discarded";

    // Removes the stored object but not the entry. A reader can still be opened afterwards and
    // only its readObject() fails, while the listing goes on showing "1:1".
    alphabets->deleteEntryData(entry);
    ASSERT_EQ(ask([&](CAnswer& a) { alphabets->openReader(entry, &a); }), "reader");
    EXPECT_FALSE(last.reader->readObject(&back));
    EXPECT_EQ(listing(stitches), std::vector<std::string>{"1:1"});
}

TEST_F(PLAInternalDevice, AFolderWhoseCatalogCannotBeReadRefusesChangesAndKeepsItsStoredList)
{
    SDDI::CFolderHandle designs = root(*myDesign);
    ASSERT_EQ(ask([&](CAnswer& a) { myDesign->createEntry("Kept.exp", {}, designs, &a); }),
              "entry");
    // The folder's catalog record goes missing.
    PLAI::CAccessSynch removed;
    // Id 5 is the catalog of MyDesign in the seeded tree. The result is reported through
    // `removed`, so wait() has to come before isSucceeded() is asked.
    handler->deleteObject("INTERN_EBY_DESIGNS", 5, &removed);
    removed.wait();
    ASSERT_TRUE(removed.isSucceeded());
    // Kept.exp was created through this same folder handle, yet it is no longer listed: the folder
    // does not go on showing children whose catalog is gone.
    EXPECT_TRUE(listing(designs).empty());
    EXPECT_EQ(ask([&](CAnswer& a) { myDesign->createEntry("New.exp", {}, designs, &a); }), "error");
    EXPECT_EQ(ask([&](CAnswer& a) { myDesign->deleteEntry("Kept.exp", designs, &a); }), "error");
    EXPECT_EQ(ask([&](CAnswer& a) { myDesign->createFolder("F", designs, &a); }), "error");
    auto* factory = dynamic_cast<PLA::CInternalCatalogNodeFactory*>(designs->getChildNodeFactory());
    ASSERT_NE(factory, nullptr);
    // Had one of the refused requests stored a new catalog, loading would work again and the list
    // would hold New.exp or F without Kept.exp. That the load still fails shows that no such list
    // was written.
    EXPECT_FALSE(factory->loadCatalog()) << "nothing was stored in its place";
}

TEST_F(PLAInternalDevice, AMissingFolderCatalogIsOneDataErrorNamingTheFolder)
{
    EXMTest::CRecordingExm exceptions;
    SDDI::CFolderHandle designs = root(*myDesign);
    PLAI::CAccessSynch removed;
    handler->deleteObject("INTERN_EBY_DESIGNS", 5, &removed);
    removed.wait();
    ASSERT_TRUE(removed.isSucceeded());
    auto* factory = dynamic_cast<PLA::CInternalCatalogNodeFactory*>(designs->getChildNodeFactory());
    ASSERT_NE(factory, nullptr);
    {
        // The lock is held from the release to the second read, so no other thread can load the
        // children in between. The first getChildren() tries to load and fails; the second must
        // settle for the empty list.
        CMutexGuard guard(factory->getLock());
        factory->releaseChildren();
        EXPECT_TRUE(factory->getChildren().empty());
        EXPECT_TRUE(factory->getChildren().empty()) << "not loaded again";
    }
    // Comparing the whole list, not just looking for the text, proves that two reads of the
    // missing catalog made one report.
    EXPECT_EQ(exceptions.thrown(), std::vector<std::string>{"1 Catalog MyDesign was not loaded"});

    // No catalog 9 exists, so the device never gets as far as a folder, and the message has no
    // folder name in it.
    PLA::CFileBasedDevice lost("INTERN_EBY_DESIGNS", "MyDesign", 9, handler.get(), USER_DESIGNS);
    CAnswer answer;
    lost.openCatalog(&answer);
    EXPECT_EQ(answer.answers, std::vector<std::string>{"error"});
    EXPECT_EQ(exceptions.thrown().back(), "1 Catalog was not loaded");
}

TEST_F(PLAInternalDevice, ProposedNamesFollowTheLargestNumberInTheFolder)
{
    SDDI::CFolderHandle stitches = root(*alphabets);
    ASSERT_EQ(ask([&](CAnswer& a) { alphabets->makeUniqueName(stitches, &a); }), "name");
    EXPECT_EQ(last.name, "1");
    // The numbers are compared as numbers: 12 is larger than 3 although "3" sorts after "12" as
    // text. "abc" has no number and is passed over, so the proposal is 12 + 1 = 13.
    for (const char* name : {"3", "12", "abc"})
        ASSERT_EQ(ask([&](CAnswer& a) { alphabets->createEntry(name, {}, stitches, &a); }),
                  "entry");
    ASSERT_EQ(ask([&](CAnswer& a) { alphabets->makeUniqueName(stitches, &a); }), "name");
    EXPECT_EQ(last.name, "13");

    SDDI::CFolderHandle designs = root(*myDesign);
    for (const char* name : {"MyDesign2.exp", "MyDesign7.exp"})
        ASSERT_EQ(ask([&](CAnswer& a) { myDesign->createEntry(name, {}, designs, &a); }), "entry");
    ASSERT_EQ(ask([&](CAnswer& a) { myDesign->makeUniqueName(designs, &a); }), "name");
    // Gaps are not filled: with 2 and 7 taken the proposal is 8, not 1 or 3.
    EXPECT_EQ(last.name, "MyDesign8.exp");

    SDDI::CFolderHandle motifFolder = root(*motifs);
    // Names that do not start with the device's own name do not count, so Other9 is ignored and
    // Motifs4.exp leads to 5. Unlike MyDesign, Motifs proposes a name without an extension.
    for (const char* name : {"Motifs4.exp", "Other9"})
        ASSERT_EQ(ask([&](CAnswer& a) { motifs->createEntry(name, {}, motifFolder, &a); }),
                  "entry");
    ASSERT_EQ(ask([&](CAnswer& a) { motifs->makeUniqueName(motifFolder, &a); }), "name");
    EXPECT_EQ(last.name, "Motifs5");
}

TEST_F(PLAInternalDevice, AFilterHidesDesignsThatDoNotMatchAndNumbersTheRestWithoutGaps)
{
    SDDI::CFolderHandle designs = root(*myDesign);
    auto tagged =
        properties({new PARI::CParameter(PARI::TAV_FEATURE_TYPE, new PARI::CVariant(int32_t(1)))});
    ASSERT_EQ(ask([&](CAnswer& a) { myDesign->createEntry("a", tagged, designs, &a); }), "entry");
    ASSERT_EQ(ask([&](CAnswer& a) { myDesign->createEntry("b", {}, designs, &a); }), "entry");
    ASSERT_EQ(ask([&](CAnswer& a) { myDesign->createEntry("c", tagged, designs, &a); }), "entry");
    ASSERT_EQ(ask([&](CAnswer& a) { myDesign->createFolder("sub", designs, &a); }), "folder");
    PARI::CRwParamSet filter;
    filter.addParameter(PARI::CParameterHandle(
        new PARI::CParameter(PARI::TAV_FEATURE_TYPE, new PARI::CVariant(int32_t(1)))));
    CAnswer opened;
    myDesign->openCatalogPF(&filter, &opened);
    ASSERT_EQ(opened.answers, std::vector<std::string>{"folder"});
    // The filter applies to entries: b lacks the property and is hidden, while the folder "sub"
    // lacks it too and stays. The positions are counted after filtering, so c moves from 3 to 2
    // and sub from 4 to 3.
    EXPECT_EQ(listing(opened.folder), (std::vector<std::string>{"a:1", "c:2", "sub:3"}));
    // Opening without a filter afterwards gives the full list, so the filter belongs to the one
    // opening and not to the device.
    EXPECT_EQ(listing(root(*myDesign)), (std::vector<std::string>{"a:1", "b:2", "c:3", "sub:4"}));
}

namespace
{

// A disk of fixed size for the space queries.
class CFixedDisk : public FSAWin32::CFileAccessFactory
{
public:
    // Free space is larger than the whole disk here, so that a value cut down to the capacity can
    // be told from the plain free space.
    float getFreeSpace() override { return 12000000.0F; }
    float getTotalSpace() override { return 10000000.0F; }
};

} // namespace

TEST_F(PLAInternalDevice, CapacityFollowsThePublishedInitialFreeSpace)
{
    FSAI::IAbstractFactory::deleteInstance();
    FSAI::IAbstractFactory::setInstance(new CFixedDisk);
    MSGITest::CTestThread publisher("PAR", 0);
    auto publish = [&](PARI::CVariant* value) {
        // The parameter is sent from the "PAR" test thread. The wait that follows lets the message
        // be handled before the capacity is asked; without it a row could still see the value of
        // the row before.
        publisher.run([&] {
            PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
            sender.send(PARI::CParameterPtr(
                new PARI::CParameter(PARI::TAV_FLASH_INITIAL_FREE_SPACE, value)));
        });
        OXF::waitAllIdle();
    };
    struct SCase
    {
        // Handed on to a CParameter when published, so each row has its own variant and is
        // published once.
        PARI::CVariant* published;
        float capacity;
    };
    // Without a value the capacity is 2400000, which is neither of the two disk sizes. A positive
    // value is taken as it is, and zero or a negative one falls back to the total space of
    // 10000000.
    const SCase cases[] = {{nullptr, 2400000.0F},
                           {new PARI::CVariant(int32_t(500000)), 500000.0F},
                           {new PARI::CVariant(int32_t(0)), 10000000.0F},
                           {new PARI::CVariant(int32_t(-5)), 10000000.0F}};
    for (const SCase& row : cases)
    {
        publish(row.published);
        EXPECT_EQ(myDesign->getCapacity(), row.capacity);
        // The available space is the smaller of free space and capacity: with 500000 published,
        // 12000000 free is cut to 500000. The two plain queries below keep their values whatever
        // was published.
        EXPECT_EQ(alphabets->getAvailableSpace(), row.capacity)
            << "free space above the capacity is cut";
        EXPECT_EQ(myDesign->getFreeSpace(), 12000000.0F);
        EXPECT_EQ(myDesign->getTotalSpace(), 10000000.0F);
    }
}

// The data folder the build assembles, as a fresh machine has it.
class PLAInternalDeviceData : public plaplaces::CPlacesFixture
{
protected:
    // Only lays out the files. The handler is not started here, so a test can still change an
    // import file first.
    void SetUp() override
    {
        plaplaces::CPlacesFixture::SetUp();
        namespace fs = std::filesystem;
        // AppData is looked for beside the test's executable, found through the /proc link, so the
        // working directory does not matter.
        const fs::path data = fs::read_symlink("/proc/self/exe").parent_path() / "AppData";
        const fs::path target = folder.data();
        // A fatal failure in SetUp() keeps the test body from running, so a missing data folder
        // shows as this one message.
        ASSERT_TRUE(fs::exists(data / "EmulatorKR7_V28.45.90_1.xml"))
            << "the build assembles " << data;
        fs::copy_file(data / "EmulatorKR7_V28.45.90_1.xml", target / "EmulatorKR7_V28.45.90_1.xml");
        for (const fs::directory_entry& file : fs::directory_iterator(data / "V"))
            if (file.path().filename().string().rfind("INTERN_", 0) == 0)
                fs::copy_file(file.path(), target / "V" / file.path().filename());
        // A static setting, made before a test starts its handler so that the class catalog's
        // import file is found under this prefix.
        PLA::CCatalogLoader::setImportPrefix(PLA::CPersistenceMGR::CATALOG_IMPORT_PREFIX);
    }
};

TEST_F(PLAInternalDeviceData, AFreshDataFolderListsTheInternalFoldersOfTheImportFiles)
{
    const std::vector<std::string> stitchFolders = {"SewAlphabets:1",
                                                    "Buttonhole:2",
                                                    "Decorative:3",
                                                    "Quilt:4",
                                                    "Practical:5",
                                                    "Personal:6",
                                                    "MyCombination:7",
                                                    "PatternFamilies:8",
                                                    "Utility:9",
                                                    "ZLT:10",
                                                    "SrcFeedDogBalanceStitches:11",
                                                    "SrcDurationRunStitches:12",
                                                    "PTButtonhole:13",
                                                    "PTFeedDogBalanceStitches:14"};
    // Both runs use the same data folder and expect the same result. The first starts from the
    // import files, the second from what the first one stored.
    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE(run == 0 ? "imported" : "from the archives");
        startHandler();
        const PLA::CPersistenceMGR::DeviceList devices =
            PLA::CPersistenceMGR::createInternalDevices(handler.get());
        ASSERT_EQ(devices.size(), 23u);
        std::vector<std::string> names;
        for (const auto& device : devices)
        {
            names.push_back(device->getName());
            CAnswer answer;
            device->openCatalog(&answer);
            ASSERT_EQ(answer.answers, std::vector<std::string>{"folder"}) << device->getName();
            EXPECT_EQ(answer.folder->getName(), device->getName());
            if (device->getName() == "INTERN_SEW_STITCHES")
            {
                EXPECT_EQ(listing(answer.folder), stitchFolders);
            }
            if (device->getName() == "EmbroideryUserDesigns")
            {
                EXPECT_EQ(listing(answer.folder),
                          (std::vector<std::string>{"EbyAlphabets:1", "Motifs:2", "MyDesign:3"}));
            }
            if (device->getName() == "MyDesign")
            {
                EXPECT_TRUE(listing(answer.folder).empty());
            }
        }
        EXPECT_EQ(names.front(), "INTERN_SEW_STITCHES");
        // The place in the list matters as well as the name: index 0 is the stitch root, 11 the
        // design root, and 15 is MyDesign, checked below for the kind of device.
        EXPECT_EQ(names[11], "INTERN_EBY_DESIGNS");
        EXPECT_EQ(names.back(), "PTFeedDogBalanceStitches");
        EXPECT_NE(dynamic_cast<PLA::CFileBasedDevice*>(devices[15].get()), nullptr)
            << "MyDesign holds files";
        EXPECT_NE(dynamic_cast<PLA::CArchiveBasedDevice*>(devices[1].get()), nullptr)
            << "SewAlphabets holds objects";
        // The import file no longer stands under its own name once it has been taken in, so the
        // second run cannot read it again.
        EXPECT_FALSE(has("V/INTERN_SEW_STITCHES2.xml"));
        stopHandler();
        handler.reset();
    }
}

TEST_F(PLAInternalDeviceData, AnImportedFolderIdThatNamesNoFolderIsSaidAndLeftOut)
{
    // The stitch root's import names the alphabets' folder 999 instead of 3: no import file, no
    // stored catalog holds such a folder. Its entry is said and left out, the rest is listed.
    SERIFilesTest::reports().clear();
    const std::string file = "V/INTERN_SEW_STITCHES2.xml";
    std::string text = folder.read("AppData/" + file);
    // The text has to match exactly, including the blank before the closing tag. If the import
    // file were written differently, the assertion below would stop the test before it ran on
    // unchanged data.
    const size_t at = text.find("<FolderId>3 </FolderId>");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::strlen("<FolderId>3 </FolderId>"), "<FolderId>999 </FolderId>");
    // Replaces the copy made by SetUp(), and has to happen before the handler starts and the
    // devices are created.
    put(file, text);
    startHandler();
    const PLA::CPersistenceMGR::DeviceList devices =
        PLA::CPersistenceMGR::createInternalDevices(handler.get());
    ASSERT_FALSE(devices.empty());
    CAnswer answer;
    devices.front()->openCatalog(&answer);
    ASSERT_EQ(answer.answers, std::vector<std::string>{"folder"});
    const std::vector<std::string> listed = listing(answer.folder);
    // One of the 14 stitch folders is left out, and the other 13 are still listed.
    EXPECT_EQ(listed.size(), 13u) << ::testing::PrintToString(listed);
    EXPECT_TRUE(std::none_of(listed.begin(), listed.end(), [](const std::string& entry) {
        // Entries read "name:index", so the name is compared together with its colon and the index
        // may be any number.
        return entry.rfind("SewAlphabets:", 0) == 0;
    })) << ::testing::PrintToString(listed);
    const std::vector<std::string> thrown = SERIFilesTest::reports().format;
    // Looks for the message among the collected reports, since others may stand beside it. It has
    // to name the entry, the id that failed and the class.
    EXPECT_TRUE(std::any_of(thrown.begin(), thrown.end(), [](const std::string& line) {
        return line.find("folder \"SewAlphabets\": FolderId 999 names no "
                         "folder of INTERN_SEW_STITCHES; the folder is "
                         "left out") != std::string::npos;
    })) << ::testing::PrintToString(thrown);
    stopHandler();
    handler.reset();
}
