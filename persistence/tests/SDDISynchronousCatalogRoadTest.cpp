// The blocking catalog on the real road: the storage device manager on its "SDD" thread, a
// scripted provider behind the device, and the catalog used from the test's own thread.
#include "parameters/PARI/EParameterId.h"
#include "persistence/SDDI/CSynchronousStorageDeviceCatalog.h"
#include "persistence/tests/SDDTestTools.h"

#include <gtest/gtest.h>

using SDDI::CSynchronousStorageDeviceCatalog;

// Each test gets a registered provider "MyDesign" whose root holds the entries a and b and the
// folder F. The log starts empty, so a test can compare it with exactly the requests it caused.
class SynchronousCatalogRoad : public sddtest::CDeviceMGRFixture
{
protected:
    void SetUp() override
    {
        // The manager's thread is already running when the death test starts. In this style the
        // child process starts the test program anew instead of going on from a fork of a process
        // with several threads.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        sddtest::CDeviceMGRFixture::SetUp();
        provider = makeProvider("MyDesign");
        auto& store = sddtest::factoryOf(provider->root).store;
        // The flag tells entries (true) from folders (false), which is why the tests count 2 and
        // not 3.
        store.push_back({"a", true, {}});
        store.push_back({"F", false, {}});
        store.push_back({"b", true, {}});
        manager->registerDevice(provider.get());
        // The registration has to be over before the log is emptied, or its lines could turn up
        // later in a test's own log.
        settle();
        log.take();
    }
    void TearDown() override
    {
        // Unregistered while the base fixture still has its manager and while the provider member
        // still keeps the object alive.
        manager->unregisterDevice(provider.get());
        sddtest::CDeviceMGRFixture::TearDown();
    }

    static PARI::CParameterPtr name(const std::string& value)
    {
        return sddtest::makeString(PARI::TAV_CATALOG_NODE_NAME, value);
    }

    RcHandle<sddtest::CScriptedProvider> provider;
};

TEST_F(SynchronousCatalogRoad, StoresAnObjectUnderAName)
{
    {
        CSynchronousStorageDeviceCatalog catalog("MyDesign");
        SDDI::CFolderHandle root = catalog.getRootFolder();
        // The catalog hands out the provider's own root object, so the pointers can be compared.
        ASSERT_EQ(provider->root.get(), root.get());
        EXPECT_EQ(2, catalog.countEntries(root, true));

        // The old entry goes first to free the name for createEntry.
        catalog.deleteEntry(catalog.findEntryByProperty(root, name("a")));
        SDDI::CEntryHandle entry =
            catalog.createEntry(root, "a",
                                sddtest::makeChanges({PARI::CParameterPtr(new PARI::CParameter(
                                    PARI::TAV_CATALOG_IS_READ_ONLY, new PARI::CVariant(true)))}));
        ASSERT_FALSE(entry.isNull());
        EXPECT_TRUE(entry->isReadOnly());
        EXPECT_FALSE(catalog.openWriter(entry).isNull());

        // The change visitor answers with the node of that name read afresh.
        SDDI::CEntryHandle changed = catalog.changeEntry(
            entry, sddtest::makeChanges({sddtest::makeLong(PARI::TAV_CATALOG_NODE_INDEX, 4)}),
            false);
        ASSERT_FALSE(changed.isNull());
        EXPECT_EQ("a", changed->getName());
        EXPECT_TRUE(changed->hasProperty(PARI::TAV_CATALOG_NODE_INDEX));
    }
    // Five requests in the order of the calls. Counting and finding work on the tree already held
    // and leave no line here.
    EXPECT_EQ(log.take(), (std::vector<std::string>{
                              "provider MyDesign:openCatalog", "provider MyDesign:deleteEntry a",
                              "provider MyDesign:createEntry a", "provider MyDesign:openWriter a",
                              "provider MyDesign:changeCatalogEntry"}));
}

TEST_F(SynchronousCatalogRoad, APassiveDeviceAnswersEveryRequestWithAnEmptyResult)
{
    CSynchronousStorageDeviceCatalog catalog("MyDesign");
    SDDI::CFolderHandle root = catalog.getRootFolder();
    // Looked up while the device is still active, so that openReader below fails because of the
    // device and not for want of an entry.
    SDDI::CEntryHandle a = catalog.findEntryByProperty(root, name("a"));
    ASSERT_FALSE(a.isNull());
    manager->unregisterDevice(provider.get());
    settle();

    EXPECT_TRUE(catalog.openReader(a).isNull());
    EXPECT_TRUE(catalog.createEntry(root, "x", SDDI::CNodePropertySetHandle()).isNull());
    // With no device to carry out the deletions, the call has to return without waiting and
    // without touching the tree.
    catalog.deleteEntries(root, true);
    EXPECT_EQ(2, catalog.countEntries(root, true)) << "the tree held stays as it was";
    // TearDown unregisters the provider once more, so it is put back first.
    manager->registerDevice(provider.get());
}

TEST_F(SynchronousCatalogRoad, AnUnknownDeviceGivesAnEmptyRoot)
{
    CSynchronousStorageDeviceCatalog catalog("PC_CARD");
    EXPECT_EQ(nullptr, catalog.getDevice());
    EXPECT_TRUE(catalog.getRootFolder().isNull());
    EXPECT_TRUE(log.take().empty());
}

// Used inside an answer, on the "SDD" thread, the catalog would wait for ever for an answer
// that thread can no longer deliver.
class CCatalogInsideAnAnswer : public sddtest::CNotificationCB
{
public:
    using CNotificationCB::CNotificationCB;
    void deviceNotificationReceiveDevice(SDDI::ILogicDevice*) override
    {
        // Constructing the catalog is enough to hit the check; no request has to follow.
        CSynchronousStorageDeviceCatalog catalog("MyDesign");
    }
};

TEST_F(SynchronousCatalogRoad, UseOnTheStorageDeviceThreadIsABrokenInvariant)
{
    // The block runs in a child process, so the abort and the pending look-up do not reach this
    // test's own manager. The last argument is a pattern searched for in the child's error output.
    EXPECT_DEATH(
        {
            CCatalogInsideAnAnswer callback(log);
            manager->getDeviceByName("MyDesign", &callback);
            settle();
        },
        "storage device thread");
}
