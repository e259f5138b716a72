// The change visitors that providers use for changeCatalogEntry and changeCatalogFolder: the
// node is found again by name in its parent's freshly read list, changed, renamed through the
// factory and committed; what fails leaves the result empty. Also the road through an active
// device, and requests dropped unhandled, which are still answered.
#include "persistence/tests/SDDTestTools.h"

#include "parameters/PARI/EParameterId.h"
#include "persistence/SDD/CDeviceRegistration.h"
#include "persistence/SDD/SDDEvents.h"
#include "platform/oxf/OMThread.h"

#include <gtest/gtest.h>

using Lines = std::vector<std::string>;
using sddtest::makeChanges;
using sddtest::makeLong;
using sddtest::makeString;

// The operating-system services come before the fixture's members, which count references.
struct CSDDServicesFirst
{
    CSDDServicesFirst() { OSSWin32::COSServiceMGR::installDefault(); }
};

class SDDNodeChangeTest : public ::testing::Test, private CSDDServicesFirst
{
protected:
    // A root with the entries a and b and the folder f, read once.
    SDDI::CFolderHandle root = sddtest::makeStoredRoot("root", {"a", "b"}, {"f"});
    sddtest::CStoredFactory& factory = sddtest::factoryOf(root);
    const unsigned children = root->getChildCount();
};

TEST_F(SDDNodeChangeTest, EntryChangeAnswersTheFreshNodeOfThatNameWithTheChangesCommitted)
{
    const SDDI::CEntryHandle old = sddtest::childEntry(root, "b");
    SDD::CEntryChange change;
    const SDDI::CEntryHandle changed =
        change.apply(old, makeChanges({makeLong(PARI::TAV_CATALOG_NODE_INDEX, 7)}));
    ASSERT_FALSE(changed.isNull());
    // The list was read again: a new node object, found by name, carries the change.
    EXPECT_NE(changed.get(), old.get());
    EXPECT_EQ(changed->getName(), "b");
    EXPECT_EQ(
        changed->getProperty(PARI::TAV_CATALOG_NODE_INDEX)->getValue(PARI::TEMP, true)->getLong(),
        7);
    EXPECT_TRUE(old->getProperty(PARI::TAV_CATALOG_NODE_INDEX).isNull());
    EXPECT_EQ(factory.commits, 1);
    ASSERT_EQ(factory.store[1].properties.size(), 1U);

    // An empty change set commits all the same and answers the node.
    EXPECT_EQ(change.apply(old, makeChanges({}))->getName(), "b");
    EXPECT_EQ(factory.commits, 2);
}

TEST_F(SDDNodeChangeTest, EntryRenameGoesThroughTheFactory)
{
    SDD::CEntryChange change;
    const SDDI::CEntryHandle renamed = change.apply(
        sddtest::childEntry(root, "a"), makeChanges({makeString(PARI::TAV_CATALOG_NODE_NAME, "z"),
                                                     makeLong(PARI::TAV_CATALOG_NODE_INDEX, 3)}));
    ASSERT_FALSE(renamed.isNull());
    EXPECT_EQ(renamed->getName(), "z");
    EXPECT_EQ(factory.store[0].name, "z");
    EXPECT_EQ(factory.commits, 1);
}

TEST_F(SDDNodeChangeTest, FailedChangesLeaveTheResultEmpty)
{
    factory.refusedNames = {"taken"};
    struct Case
    {
        const char* what;
        const char* entryName;
        SDDI::CNodePropertySetHandle changes;
        bool commits;
    };
    const Case cases[] = {
        // Rename refused: nothing is committed.
        {"refused rename", "a", makeChanges({makeString(PARI::TAV_CATALOG_NODE_NAME, "taken")}),
         false},
        // No changes at all: nothing is committed.
        {"no change set", "a", SDDI::CNodePropertySetHandle(), false},
        // The entry is gone from the stored list by the time the change comes.
        {"entry gone", "gone", makeChanges({}), false},
        // An entry change that finds a folder of that name finds no entry.
        {"folder of that name", "f", makeChanges({}), true},
    };
    for (const Case& c : cases)
    {
        const int commitsBefore = factory.commits;
        SDDI::CEntryHandle entry(new PCC::CCatalogEntry(c.entryName, root.get()));
        SDD::CEntryChange change;
        EXPECT_TRUE(change.apply(entry, c.changes).isNull()) << c.what;
        EXPECT_EQ(factory.commits - commitsBefore, c.commits ? 1 : 0) << c.what;
    }
    factory.failCommit = true;
    SDD::CEntryChange change;
    EXPECT_TRUE(change.apply(sddtest::childEntry(root, "a"), makeChanges({})).isNull());
}

TEST_F(SDDNodeChangeTest, FolderChangeAnswersTheFreshFolder)
{
    const SDDI::CFolderHandle old = sddtest::childFolder(root, "f");
    SDD::CFolderChange change;
    const SDDI::CFolderHandle changed =
        change.apply(old, makeChanges({makeLong(PARI::TAV_CATALOG_NODE_INDEX, 2)}));
    ASSERT_FALSE(changed.isNull());
    EXPECT_NE(changed.get(), old.get());
    EXPECT_EQ(changed->getName(), "f");
    EXPECT_EQ(
        changed->getProperty(PARI::TAV_CATALOG_NODE_INDEX)->getValue(PARI::TEMP, true)->getLong(),
        2);
    // A folder change that finds an entry of that name finds no folder.
    SDDI::CFolderHandle namedLikeAnEntry(
        new PCC::CCatalogFolder("a", root.get(), new sddtest::CStoredFactory()));
    EXPECT_TRUE(change.apply(namedLikeAnEntry, makeChanges({})).isNull());
}

TEST_F(SDDNodeChangeTest, FolderRenameIsABrokenInvariant)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            SDD::CFolderChange change;
            (void)change.apply(sddtest::childFolder(root, "f"),
                               makeChanges({makeString(PARI::TAV_CATALOG_NODE_NAME, "g")}));
        },
        "folder is not renamed");
}

class SDDDeviceChangeTest : public sddtest::CDeviceMGRFixture
{
};

TEST_F(SDDDeviceChangeTest, ChangeRequestsAnswerTheChangedNodeAndTellObserversOfTheParent)
{
    auto quilt = makeProvider("Quilt");
    sddtest::factoryOf(quilt->root).store = {{"a", true, {}}, {"f", false, {}}};
    manager->registerDevice(quilt.get());
    SDDI::ILogicDevice* device = lookUp("Quilt");
    sddtest::CClientCB observer("obs", log);
    sddtest::CClientCB requester("req", log);
    device->registerObserver(&observer);
    device->changeCatalogEntry(sddtest::childEntry(quilt->root, "a"),
                               makeChanges({makeString(PARI::TAV_CATALOG_NODE_NAME, "b")}), true,
                               &requester);
    settle();
    device->changeCatalogFolder(sddtest::childFolder(quilt->root, "f"),
                                makeChanges({makeLong(PARI::TAV_CATALOG_NODE_INDEX, 1)}),
                                &requester);
    settle();
    EXPECT_EQ(log.take(),
              (Lines{"obs:success", "provider Quilt:changeCatalogEntry discard", "req:entry b",
                     "obs:changed Quilt", "provider Quilt:changeCatalogFolder", "req:folder f",
                     "obs:changed Quilt"}));
    device->unregisterObserver(&observer);
    manager->unregisterDevice(quilt.get());
    settle();
}

// Requests left in the queue when the registry goes are answered as they are dropped.
TEST(SDDDroppedRequestTest, RequestsLeftInTheQueueAreStillAnswered)
{
    OSSWin32::COSServiceMGR::installDefault();
    sddtest::CLog log;
    // A thread that never runs: everything posted stays queued.
    OMThread thread("SDD");
    auto registration = std::make_unique<SDD::CDeviceRegistration>(&thread);
    ASSERT_TRUE(registration->startBehavior());
    RcHandle<sddtest::CScriptedProvider> provider(new sddtest::CScriptedProvider("Quilt", log));
    // Made at once on this thread, as the "SDD" thread would make it.
    SDD::evSDDRegisterDevice* registerEvent = new SDD::evSDDRegisterDevice(provider.get(), true);
    ASSERT_TRUE(registration->triggerEvent(registerEvent));
    ASSERT_EQ(registration->getDevices().size(), 1U);
    SDDI::ILogicDevice* device = registration->getDevices().front().get();

    sddtest::CClientCB requester("req", log);
    sddtest::CNotificationCB callback(log);
    device->openCatalog(&requester);
    device->createEntry("n", SDDI::CNodePropertySetHandle(), provider->root, &requester);
    device->registerObserver(&requester);
    registration->post(new SDD::evSDDgetDeviceByName("Quilt", &callback));
    registration->post(new SDD::evSDDgetKnownDevices(&callback));
    registration->post(new SDD::evSDDunregisterNotificationCB(&callback));
    registration.reset();
    EXPECT_EQ(log.take(), (Lines{"cb:device null", "cb:known", "cb:unregistered", "req:error",
                                 "req:error", "req:success"}));
    // The device released its provider as it went.
    EXPECT_EQ(provider->getRefCount(), 1);
}
