// The storage-device catalog's statechart against a device whose answers each test gives: every
// operation with its good answer, an error and no answer; refusals; passivation and acquisition
// during an operation; acquisition with keys; the device manager's news; the event table.
#include "UICUtilCatalogTestSupport.h"

#include "serialisation/BTI/CByteArray.h"
#include "ui_utilities/UICUtil/UICUtilEvents.h"

#include <gtest/gtest.h>

namespace
{

using catalogtest::CCatalogFixture;
using catalogtest::longKey;
using catalogtest::nameKey;
using UICUtil::CUIStorageDeviceCatalog;
using Lines = std::vector<std::string>;

// The catalog reports its state with the class name in front. The tests give only the leaf, so
// "idleCatalog" becomes "CUIStorageDeviceCatalog_idleCatalog".
std::string stateName(const char* leaf)
{
    return std::string("CUIStorageDeviceCatalog_") + leaf;
}

// What counts for the tests is that the property has a value at all; the three bytes themselves
// are never compared.
PARI::CParameterPtr thumbnail()
{
    const uint8_t bytes[] = {1, 2, 3};
    return PARI::CParameterPtr(new PARI::CParameter(
        PARI::TAV_THUMBNAIL, new PARI::CVariant(new BTI::CByteArray(bytes, sizeof bytes))));
}

// Several tests run the same table of operations, each with another ending: a good answer, an
// error, silence or a passivation. An operation added to the table is therefore put through all of
// them.
class UICUtilStorageDeviceCatalogTest : public CCatalogFixture
{
protected:
    struct COperation
    {
        // Used for the trace and also compared: the timeout check looks for "change", so renaming
        // that row would change what is expected of it.
        const char* name;
        std::function<void()> request;    // on the window thread
        Lines asked;                      // what the device got
        // For the two open operations this is idleCatalog itself. They wait without leaving it, so
        // the state alone does not tell that an open is pending.
        const char* runningState;         // the leaf while it waits
        std::function<void()> answerWell; // the device's good answers, to the end
        Lines toldWell;                   // what the owner then heard
        const char* errorText;            // null: nothing the device could fail
    };

    // The functions in the table capture the fixture, so a table is valid only within the test
    // that built it. The operations run one after another on the same tree, and each one must
    // therefore leave the entries as the next one expects them.
    std::vector<COperation> operations()
    {
        return {
            {"open reader",
             [this] { owner->openEntryReader(entry(root, "a.exp")); },
             {"openReader a.exp"},
             "idleCatalog",
             [this] {
                 // The fake device hands the callback of the waiting request to this function,
                 // which answers in the device's place. One answer completes an open.
                 device->answer([](SDDI::ILogicDeviceClientCB& cb) {
                     cb.logicDeviceReceiveReader(SDDI::CReaderHandle(new catalogtest::CReader()));
                 });
             },
             {"reader a.exp"},
             CUIStorageDeviceCatalog::kOpenFailed},
            {"open writer",
             [this] { owner->openEntryWriter(entry(root, "b.exp")); },
             {"openWriter b.exp"},
             "idleCatalog",
             [this] {
                 device->answer([](SDDI::ILogicDeviceClientCB& cb) {
                     cb.logicDeviceReceiveWriter(SDDI::CWriterHandle(new catalogtest::CWriter()));
                 });
             },
             {"writer b.exp"},
             CUIStorageDeviceCatalog::kOpenFailed},
            {"create and write",
             [this] { owner->createEntry("new.exp", SDDI::CNodePropertySetHandle()); },
             {"createEntry new.exp in MyDesign"},
             "waitForEntry",
             [this] {
                 // Creating takes two answers. The entry is first added to the tree, as a device
                 // would do, and then reported. The catalog goes on by itself and asks for a
                 // writer on that entry, and only the writer ends the operation.
                 SDDI::CEntryHandle made(pcctest::addEntry(root, "new.exp"));
                 device->answer(
                     [&](SDDI::ILogicDeviceClientCB& cb) { cb.logicDeviceReceiveEntry(made); });
                 settle();
                 // Taking the requests also empties the recorder, so a later comparison sees only
                 // what was asked since.
                 EXPECT_EQ(requests.take(), Lines{"openWriter new.exp"});
                 EXPECT_EQ(state(), stateName("entryReceived"));
                 device->answer([](SDDI::ILogicDeviceClientCB& cb) {
                     cb.logicDeviceReceiveWriter(SDDI::CWriterHandle(new catalogtest::CWriter()));
                 });
                 settle();
                 // The new entry is removed again, because the following operations count on the
                 // root holding a.exp, F and b.exp only.
                 root->getChildNodeFactory()->deleteEntry("new.exp");
             },
             {"writer new.exp"},
             CUIStorageDeviceCatalog::kCreateFailed},
            {"overwrite",
             [this] {
                 owner->overwriteEntry(entry(root, "a.exp"), SDDI::CNodePropertySetHandle());
             },
             {"changeCatalogEntry a.exp"},
             "overwriteEntry",
             [this] {
                 // Overwriting also has two steps: the entry is changed first, and the answer to
                 // that leads to the request for a writer on the same entry.
                 device->answer([this](SDDI::ILogicDeviceClientCB& cb) {
                     cb.logicDeviceReceiveEntry(entry(root, "a.exp"));
                 });
                 settle();
                 EXPECT_EQ(requests.take(), Lines{"openWriter a.exp"});
                 device->answer([](SDDI::ILogicDeviceClientCB& cb) {
                     cb.logicDeviceReceiveWriter(SDDI::CWriterHandle(new catalogtest::CWriter()));
                 });
             },
             {"writer a.exp"},
             CUIStorageDeviceCatalog::kOverwriteFailed},
            {"change",
             [this] {
                 // The last argument is what shows up as "discard" in the recorded request. Unlike
                 // overwriting, a change is finished with the entry it gets back, and no writer
                 // follows.
                 owner->changeEntry(entry(root, "a.exp"), SDDI::CNodePropertySetHandle(), true);
             },
             {"changeCatalogEntry a.exp discard"},
             "changeEntry",
             [this] {
                 device->answer([this](SDDI::ILogicDeviceClientCB& cb) {
                     cb.logicDeviceReceiveEntry(entry(root, "a.exp"));
                 });
             },
             {"success"},
             CUIStorageDeviceCatalog::kChangeFailed},
            {"delete",
             [this] { owner->deleteEntry("a.exp"); },
             {"deleteEntry a.exp in MyDesign"},
             "deleteEntry",
             [this] {
                 // The success is followed by the news that the folder changed. The entry itself
                 // stays in the test's tree, so the later rounds can delete a.exp again.
                 device->answer([](SDDI::ILogicDeviceClientCB& cb) { cb.logicDeviceSuccess(); });
                 device->changed(root);
             },
             {"success"},
             CUIStorageDeviceCatalog::kDeleteFailed},
            {"delete all",
             [this] { owner->deleteAllEntries(); },
             {"deleteEntry a.exp in MyDesign"},
             "deleteAllEntries",
             [this] {
                 // Each deletion starts when the change of the one before is told.
                 for (const char* next : {"F", "b.exp"})
                 {
                     // The request itself has already asked for a.exp. Each pass answers the
                     // deletion in progress and expects the next one, F after a.exp and b.exp
                     // after F. The folder F is deleted like an entry, in a single request.
                     device->answer(
                         [](SDDI::ILogicDeviceClientCB& cb) { cb.logicDeviceSuccess(); });
                     device->changed(root);
                     settle();
                     EXPECT_EQ(requests.take(),
                               Lines{std::string("deleteEntry ") + next + " in MyDesign"});
                 }
                 // This answers the deletion of b.exp, the last one. No further request follows,
                 // and the owner hears one success for the whole operation.
                 device->answer([](SDDI::ILogicDeviceClientCB& cb) { cb.logicDeviceSuccess(); });
                 device->changed(root);
             },
             {"success"},
             CUIStorageDeviceCatalog::kDeleteAllFailed},
            {"empty all",
             [this] {
                 // The thumbnail is set anew before each request, since the good answer below
                 // takes it away. Without one, the operation would report success at once and ask
                 // the device nothing. a.exp has none and is passed over.
                 entry(root, "b.exp")->setProperty(thumbnail());
                 owner->emptyAllEntries();
             },
             {"changeCatalogEntry b.exp discard"},
             "emptyAllEntries",
             [this] {
                 // The entry gets a thumbnail property without a value before the answer is given,
                 // so no entry still carries one when the change of the folder is told.
                 entry(root, "b.exp")
                     ->setProperty(PARI::CParameterPtr(new PARI::CParameter(PARI::TAV_THUMBNAIL)));
                 device->answer([this](SDDI::ILogicDeviceClientCB& cb) {
                     cb.logicDeviceReceiveEntry(entry(root, "b.exp"));
                 });
                 device->changed(root);
             },
             {"success"},
             CUIStorageDeviceCatalog::kEmptyAllFailed},
            {"unique name",
             [this] { owner->makeUniqueEntryName(); },
             {"makeUniqueName in MyDesign"},
             "makeUniqueEntryName",
             [this] {
                 device->answer(
                     [](SDDI::ILogicDeviceClientCB& cb) { cb.logicDeviceReceiveEntryName("U1"); });
             },
             {"name U1"},
             CUIStorageDeviceCatalog::kUniqueNameFailed},
        };
    }

    // The data errors thrown since the last call, "severity text".
    Lines thrown()
    {
        // The recorder keeps every error of the test, so this returns only the part after the mark
        // and then moves the mark to the end. After one error, the first call returns it and the
        // second returns nothing.
        const Lines all = exm.thrown();
        const Lines recent(all.begin() + static_cast<std::ptrdiff_t>(m_thrownSeen), all.end());
        m_thrownSeen = all.size();
        return recent;
    }

    // The comparison is exact, so the recorder must be empty when this is called. Leftovers from
    // an earlier operation would appear in front of what this one asked.
    void request(const COperation& operation)
    {
        onWin(operation.request);
        EXPECT_EQ(requests.take(), operation.asked);
    }

private:
    std::size_t m_thrownSeen = 0;
};

// Each operation: the good answers end it with its report; an error with onCatalogError and the
// operation's text as a data error of severity 1; no answer leaves it waiting (the change alone
// gives up after 10000 ms). The catalog is back in idleCatalog after each.
TEST_F(UICUtilStorageDeviceCatalogTest, EachOperationReportsItsAnswerOrItsError)
{
    // Each operation runs three times without a new fixture in between: answered well, answered
    // with an error, and left without an answer. The return to idleCatalog at the end of a round
    // is what allows the next request to be accepted.
    for (const COperation& operation : operations())
    {
        SCOPED_TRACE(operation.name);
        // The text is appended to a std::string and must not be null here. Each row of the table
        // supplies one.
        const Lines failure{std::string("1 ") + operation.errorText};
        request(operation);
        EXPECT_EQ(state(), stateName(operation.runningState));
        operation.answerWell();
        settle();
        EXPECT_EQ(told.take(), operation.toldWell);
        EXPECT_EQ(state(), stateName("idleCatalog"));
        EXPECT_EQ(thrown(), Lines{});

        request(operation);
        device->answerError();
        settle();
        EXPECT_EQ(told.take(), Lines{"error"});
        EXPECT_EQ(thrown(), failure);
        EXPECT_EQ(state(), stateName("idleCatalog"));

        request(operation);
        // The wait is split at the limit: 10 ms before it, all operations must still be waiting
        // without a word to the owner, and the last 10 ms may end the change alone.
        OXF::stepMs(CUIStorageDeviceCatalog::kChangeTimeoutMs - 10);
        settle();
        EXPECT_EQ(told.take(), Lines{});
        EXPECT_EQ(state(), stateName(operation.runningState));
        OXF::stepMs(10);
        settle();
        const bool timed = std::string(operation.name) == "change";
        EXPECT_EQ(told.take(), timed ? Lines{"error"} : Lines{});
        EXPECT_EQ(thrown(), timed ? failure : Lines{});
        // The device's answer at last: only an operation still waiting hears of it.
        device->answerError();
        settle();
        EXPECT_EQ(told.take(), timed ? Lines{} : Lines{"error"});
        EXPECT_EQ(thrown(), timed ? Lines{} : failure);
        EXPECT_EQ(state(), stateName("idleCatalog"));
        // The late answer has used up the waiting request, also that of the change that had
        // already given up. A request left here would be answered in place of the next operation's
        // own.
        EXPECT_EQ(device->pendingCount(), 0U);
        requests.take();
    }
}

// The recursive delete waits on the window thread for each deletion, one event per entry, in
// the tree's stored order below the root; folders stay.
TEST_F(UICUtilStorageDeviceCatalogTest, DeleteAllRecursivelyDeletesEveryEntryOfTheDevice)
{
    // No answer is given by the test: the deletions are recorded as jobs, and the success arrives
    // without one. The order is depth first: a.exp, then c.exp in F, d.exp in G below F, and last
    // b.exp, back in the root.
    onWin([this] { catalog->deleteAllCatalogEntriesRecursively(); });
    EXPECT_EQ(requests.take(),
              (Lines{"job deleteEntry a.exp in MyDesign", "job deleteEntry c.exp in F",
                     "job deleteEntry d.exp in G", "job deleteEntry b.exp in MyDesign"}));
    EXPECT_EQ(told.take(), Lines{"success"});
    EXPECT_EQ(state(), stateName("idleCatalog"));
}

// An error that ends the recursive delete leaves its queued step behind; that step starts
// nothing in idleCatalog (it is no request to delete the folder shown).
TEST_F(UICUtilStorageDeviceCatalogTest, AFailedRecursiveDeleteLeavesNothingRunning)
{
    // Both calls run in one piece on the window thread, so the error arrives before the first
    // queued step has had its turn. That is why no deletion at all is recorded below.
    onWin([this] {
        catalog->deleteAllCatalogEntriesRecursively();
        catalog->receiveError();
    });
    EXPECT_EQ(told.take(), Lines{"error"});
    EXPECT_EQ(thrown(),
              Lines{std::string("1 ") + CUIStorageDeviceCatalog::kDeleteRecursivelyFailed});
    EXPECT_EQ(requests.take(), Lines{});
    EXPECT_EQ(state(), stateName("idleCatalog"));
    EXPECT_EQ(listed(), (Lines{"a.exp", "F/", "b.exp"}));
}

TEST_F(UICUtilStorageDeviceCatalogTest, DeleteAllOnAnEmptyFolderAndEmptyAllWithoutThumbnails)
{
    onWin([this] { catalog->setCurrentFolder(folderG); });
    // The entry is taken out of the tree directly, behind the catalog's back, so the listing has
    // to be refreshed before the catalog can see an empty folder.
    folderG->getChildNodeFactory()->deleteEntry("d.exp");
    onWin([this] { catalog->refreshListing(); });
    onWin([this] { owner->deleteAllEntries(); });
    // With nothing to do, both operations report success straight away. No device answer is
    // needed, and the empty request list at the end confirms that none was asked for.
    EXPECT_EQ(told.take(), Lines{"success"});
    onWin([this] { owner->emptyAllEntries(); });
    EXPECT_EQ(told.take(), Lines{"success"});
    EXPECT_EQ(requests.take(), Lines{});
}

// One operation at a time: a second request is refused at once, the first goes on.
TEST_F(UICUtilStorageDeviceCatalogTest, ARequestWhileAnOperationRunsIsRefused)
{
    onWin([this] { owner->deleteEntry("a.exp"); });
    // The refusal is told before anything settles and reaches the device with no request. The
    // recorder holds only the first deletion, which still ends with its own success.
    onWin([this] { owner->makeUniqueEntryName(); });
    EXPECT_EQ(told.take(), Lines{"error"});
    EXPECT_EQ(requests.take(), Lines{"deleteEntry a.exp in MyDesign"});
    device->answer([](SDDI::ILogicDeviceClientCB& cb) { cb.logicDeviceSuccess(); });
    settle();
    EXPECT_EQ(told.take(), Lines{"success"});
    EXPECT_EQ(thrown(), Lines{}) << "a refusal is no machine error";
}

TEST_F(UICUtilStorageDeviceCatalogTest, ARequestWithoutAnActiveDeviceIsRefused)
{
    manager->passivated(device.get());
    settle();
    EXPECT_EQ(state(), stateName("passivated"));
    // In passivated there is no device to ask, so the owner hears the error at once.
    onWin([this] { owner->openEntryReader(entry(root, "a.exp")); });
    EXPECT_EQ(told.take(), Lines{"error"});
    EXPECT_EQ(requests.take(), Lines{});
}

// A passivation abandons any running operation (and an open waiting for its answer): the owner
// hears onCatalogError, root and current folder are empty, a late answer is dropped, and the
// activation shows the root again.
TEST_F(UICUtilStorageDeviceCatalogTest, PassivationDuringAnOperationAbandonsIt)
{
    for (const COperation& operation : operations())
    {
        SCOPED_TRACE(operation.name);
        request(operation);
        // The operation has been asked for but not answered, so it is abandoned at its first wait,
        // and none of the table's good answers are used here.
        manager->passivated(device.get());
        settle();
        EXPECT_EQ(told.take(), Lines{"error"});
        EXPECT_EQ(state(), stateName("passivated"));
        onWin([this] {
            EXPECT_TRUE(catalog->getRootFolder().isNull());
            EXPECT_TRUE(catalog->getCurrentFolder().isNull());
            // The maximum of -1 means that the listing is empty too, not only the folders.
            EXPECT_EQ(catalog->getMaximum(), -1.0F);
        });
        // The device still holds the abandoned request and answers it now. Nothing may reach the
        // owner, who has already heard the error.
        device->answerAllWithError();
        settle();
        EXPECT_EQ(told.take(), Lines{});

        // The activation is enough to open the catalog again. The owner does not have to acquire
        // the device a second time.
        manager->activated(device.get());
        settle();
        EXPECT_EQ(requests.take(), Lines{"openCatalog"});
        EXPECT_EQ(state(), stateName("idleCatalog"));
        onWin([this] { EXPECT_EQ(catalog->getCurrentFolder().get(), root.get()); });
        EXPECT_EQ(listed(), (Lines{"a.exp", "F/", "b.exp"}));
    }
}

TEST_F(UICUtilStorageDeviceCatalogTest, ANewAcquisitionDuringAnOperationAbandonsIt)
{
    onWin([this] { owner->makeUniqueEntryName(); });
    // The name request is still waiting when the acquisition comes in, so the owner hears an error
    // for it. The key then leads to the folder F, where c.exp lies.
    acquire("MyDesign", nameKey("c.exp"));
    EXPECT_EQ(told.take(), Lines{"error"});
    EXPECT_EQ(state(), stateName("idleCatalog"));
    onWin([this] { EXPECT_EQ(catalog->getCurrentFolder().get(), folderF.get()); });
}

TEST_F(UICUtilStorageDeviceCatalogTest, AcquiringTheHeldDeviceAtTheRootWithoutAKeyPostsNothing)
{
    // Index 1 of the root's listing is F. The report of the visit is taken out of the record, and
    // the selection serves as a marker: it must survive the acquisition that follows.
    onWin([this] { catalog->setValue(1); }); // selects F, visited
    told.take();
    acquire("MyDesign");
    EXPECT_EQ(requests.take(), Lines{});
    onWin([this] { EXPECT_EQ(catalog->getValue(), 1.0F); });

    // Below the root it acquires again and shows the root.
    onWin([this] { catalog->openFolder(folderF); });
    EXPECT_EQ(listed(), (Lines{"c.exp", "G/"}));
    // The same call now does its full work, since the folder shown is F and not the root. The
    // device is looked up by name and its catalog opened again.
    acquire("MyDesign");
    EXPECT_EQ(requests.take(), (Lines{"getDeviceByName MyDesign", "openCatalog"}));
    EXPECT_EQ(listed(), (Lines{"a.exp", "F/", "b.exp"}));
}

// A key selects its entry anywhere below the root; notify visits it; no match shows the root;
// an index key selects that item of the root (1-based).
TEST_F(UICUtilStorageDeviceCatalogTest, AcquiringWithAKeySelectsTheEntry)
{
    // One row gives the key and the notify flag, and then the folder shown, the index selected
    // there and what the owner hears. The folder is a pointer to the fixture's handle, and an
    // index of -1 means that nothing is selected.
    struct Case
    {
        PARI::CParameterPtr key;
        bool notify;
        SDDI::CFolderHandle* folder;
        float index;
        Lines told;
    };
    const Case cases[] = {
        {nameKey("d.exp"), true, &folderG, 0, {"visit entry d.exp"}},
        {nameKey("c.exp"), false, &folderF, 0, {}},
        {nameKey("zzz.exp"), true, &root, -1, {}},
        {longKey(PARI::TAV_CATALOG_NODE_INDEX, 3), false, &root, 2, {"visit entry b.exp"}},
    };
    // Each case starts from where the one before it ended, so the search has to begin at the root
    // and not at the folder shown. c.exp in F is found while G is open.
    for (const Case& c : cases)
    {
        acquire("MyDesign", c.key, c.notify);
        onWin([&] {
            EXPECT_EQ(catalog->getCurrentFolder().get(), c.folder->get());
            EXPECT_EQ(catalog->getValue(), c.index);
        });
        // The index key visits its entry although notify is false, whereas the name key for c.exp
        // with the same flag tells nothing. Index 3 selects item 2, which is b.exp.
        EXPECT_EQ(told.take(), c.told);
    }
}

// The news of the device manager: an activation of the device asked for completes a waiting
// acquisition; other devices' news change nothing.
class UICUtilStorageDeviceCatalogWaitingTest : public CCatalogFixture
{
protected:
    // The tests of this fixture set up the device manager themselves before the first acquisition,
    // so none may have happened already.
    bool acquireAtStart() const override { return false; }
};

TEST_F(UICUtilStorageDeviceCatalogWaitingTest, TheActivationOfTheDeviceAskedForAcquiresIt)
{
    catalogtest::CFakeDevice other("Other", requests);
    // With no device in the manager's list the lookup by name finds nothing, and the catalog stays
    // in acquireDevice.
    manager->devices.clear();
    acquire("MyDesign");
    EXPECT_EQ(requests.take(), Lines{"getDeviceByName MyDesign"});
    EXPECT_EQ(state(), stateName("acquireDevice"));

    // The news of another device must neither complete the waiting acquisition nor start a new
    // lookup.
    manager->activated(&other);
    manager->passivated(&other);
    settle();
    EXPECT_EQ(requests.take(), Lines{});
    EXPECT_EQ(state(), stateName("acquireDevice"));

    // The device has to be in the list before its activation is told, because the activation makes
    // the catalog ask for it by name once more, as the recorded requests show.
    manager->devices.push_back(device.get());
    manager->activated(device.get());
    settle();
    EXPECT_EQ(requests.take(), (Lines{"getDeviceByName MyDesign", "openCatalog"}));
    EXPECT_EQ(state(), stateName("idleCatalog"));

    // The other device is passivated again, now with the catalog in idleCatalog. Only the
    // passivation of the held device may end that state.
    manager->passivated(&other);
    settle();
    EXPECT_EQ(state(), stateName("idleCatalog"));
}

TEST_F(UICUtilStorageDeviceCatalogWaitingTest, ADeviceWithoutARootWaitsPassivated)
{
    // The device is found but has no root to show, so the catalog waits in passivated and not in
    // acquireDevice. Once the root exists, an activation brings the listing without a second
    // acquire.
    device->root = SDDI::CFolderHandle();
    acquire("MyDesign");
    EXPECT_EQ(state(), stateName("passivated"));
    device->root = root;
    manager->activated(device.get());
    settle();
    EXPECT_EQ(state(), stateName("idleCatalog"));
    EXPECT_EQ(listed(), (Lines{"a.exp", "F/", "b.exp"}));
}

// Every event answers its own id only, and releases what it carries when it goes.
TEST(UICUtilEvents, EachEventAnswersItsOwnIdAndReleasesItsPayload)
{
    using namespace UICUtil;
    // The pools count through the operating-system services.
    OSSWin32::COSServiceMGR::installDefault();
    // The ids run without a gap from 13001 to 13031. The checks against id - 1 and id + 1 thus
    // compare each event with its neighbours in the table, where a swapped or copied id would
    // show.
    const std::vector<std::pair<OMEvent*, uint16_t>> events = {
        {new evUICUtilInitialize(), 13001},
        {new evUICUtilDeinitialize(), 13002},
        {new evUICUtilTerminate(), 13003},
        {new evUICUtilSDAcquire("x", PARI::CParameterPtr(), true), 13004},
        {new evUICUtilSDReceiveDevice(), 13005},
        {new evUICUtilDevicePassivated(), 13006},
        {new evUICUtilDeviceActivated(), 13007},
        {new evUICUtilPCCReceiveFolder(), 13008},
        {new evUICUtilSDOpenCatalogEntryReader(), 13009},
        {new evUICUtilSDReceiveReader(), 13010},
        {new evUICUtilPCCOpenFolder(), 13011},
        {new evUICUtilMIEValueChanged(3), 13012},
        {new evUICUtilPCCCatalogChanged(), 13013},
        {new evUICUtilSDCreateCatalogEntry("n", SDDI::CNodePropertySetHandle()), 13014},
        {new evUICUtilSDError(), 13015},
        {new evUICUtilPCCReceiveEntry(), 13016},
        {new evUICUtilSDOpenCatalogEntryWriter(), 13017},
        {new evUICUtilSDReceiveWriter(), 13018},
        {new evUICUtilSDDeleteCatalogEntry("n"), 13019},
        {new evUICUtilSDSuccess(), 13020},
        {new evUICUtilSDChangeCatalogEntry(), 13021},
        {new evUICUtilSDReceiveEntryName("n"), 13022},
        {new evUICUtilSDMakeUniqueEntryName(), 13023},
        {new evUICUtilSDOverwriteCatalogEntry(), 13024},
        {new evUICUtilSDDeleteAllCatalogEntries(), 13025},
        {new evUICUtilFinished(), 13026},
        {new evUICUtilSDEmptyAllCatalogEntries(), 13027},
        {new evUICUtilTestSoundOn(), 13028},
        {new evUICUtilTestSoundOff(), 13029},
        {new evUICUtilMessageBoxShow(), 13030},
        {new evUICUtilSDDeleteAllCatalogEntriesRecursively(), 13031},
    };
    for (const auto& [event, id] : events)
    {
        EXPECT_EQ(event->getId(), id);
        EXPECT_TRUE(event->isTypeOf(id));
        EXPECT_FALSE(event->isTypeOf(static_cast<uint16_t>(id - 1))) << id;
        EXPECT_FALSE(event->isTypeOf(static_cast<uint16_t>(id + 1))) << id;
        delete event;
    }

    SDDI::CFolderHandle folder = pcctest::makeRoot("R");
    // The folder may already be referenced from elsewhere, so its count is taken first and the
    // event is measured against it. The event adds exactly one and gives it back when deleted.
    const uint16_t before = folder->getRefCount();
    auto* changed = new evUICUtilPCCCatalogChanged(folder);
    auto* change = new evUICUtilSDChangeCatalogEntry(
        SDDI::CEntryHandle(pcctest::addEntry(folder, "e")),
        SDDI::CNodePropertySetHandle(new SDDI::CNodePropertySet()), true);
    EXPECT_EQ(folder->getRefCount(), before + 1);
    // The temporary handle passed to the constructor is gone by now, so the two references are the
    // tree's and the event's.
    EXPECT_EQ(change->entry->getRefCount(), 2U);
    delete changed;
    EXPECT_EQ(folder->getRefCount(), before);
    delete change;
    // After the event is deleted the entry still exists in the tree with the tree's reference
    // alone, so the event released its share once and no more.
    EXPECT_EQ(folder->findChild("e")->getRefCount(), 1U);
}

} // namespace
