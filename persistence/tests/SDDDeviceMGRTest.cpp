// The storage device manager and its logic devices on the real "SDD" thread, with scripted
// providers: registrations in posting order, activations announced once the device has changed
// state, the same device across re-registration, look-ups and the known-device list,
// observers, and the answer every request gets, active or passive.
#include "persistence/tests/SDDTestTools.h"

#include "parameters/PARI/EParameterId.h"
#include "persistence/SDD/CDeviceAutomaton.h"
#include "persistence/SDD/CDeviceRegistration.h"

#include <gtest/gtest.h>

using Lines = std::vector<std::string>;
using sddtest::CClientCB;
using sddtest::CNotificationCB;

// The base supplies the manager, the providers and one log shared by providers and callbacks, so
// an expected list checks the order between them as well. Requests are handled on another thread:
// a test posts them, calls settle() and then compares what log.take() returns, which also empties
// the log for the next step.
class SDDDeviceMGRTest : public sddtest::CDeviceMGRFixture
{
};

TEST_F(SDDDeviceMGRTest, ActivationsAndPassivationsAreAnnouncedInPostingOrderOnceTheyHappened)
{
    CNotificationCB callback(log);
    // Registering is answered with the list of known devices, still empty here: the bare
    // "cb:known" that opens the expected log.
    manager->registerNotificationCB(&callback);
    auto first = makeProvider("Quilt", 1000);
    auto second = makeProvider("Quilt", 2000);
    // The last argument makes a provider that cannot serve.
    auto refusing = makeProvider("Motifs", 500, false);

    manager->registerDevice(first.get());
    manager->unregisterDevice(first.get());
    manager->registerDevice(second.get());
    // Known name, active already: the second provider is not bound and nothing is announced.
    manager->registerDevice(first.get());
    // A provider that cannot serve makes a passive device, and is not announced.
    manager->registerDevice(refusing.get());
    // The device was bound to this provider by its second activation, so this ends the period that
    // reported 2000 free.
    manager->unregisterDevice(second.get());
    // Already passive: not announced again.
    manager->unregisterDevice(second.get());
    manager->unregisterDevice(refusing.get());
    // A name never registered: nobody hears of it.
    auto stranger = makeProvider("Stranger");
    manager->unregisterDevice(stranger.get());
    // Both the log and the reference counts are final only once the manager's thread has handled
    // all that was posted.
    settle();

    // Each announcement comes after the state change: an activated device already answers with
    // its provider's figure, a passivated one with -1.
    EXPECT_EQ(log.take(),
              (Lines{"cb:known", "cb:activated Quilt free 1000", "cb:passivated Quilt free -1",
                     "cb:activated Quilt free 2000", "cb:passivated Quilt free -1"}));
    // Unregistered everywhere: the automata hold no provider any more.
    EXPECT_EQ(first->getRefCount(), 1);
    // A count of 1 is the test's own hold, so a provider still held by a device would show as 2.
    EXPECT_EQ(second->getRefCount(), 1);
    EXPECT_EQ(refusing->getRefCount(), 1);
}

// The queued requests must keep a provider alive by themselves, since its creator may let go
// before the manager's thread gets to them.
TEST_F(SDDDeviceMGRTest, ProviderDroppedRightAfterItsUnregistrationLivesUntilTheManagerIsDoneWithIt)
{
    CNotificationCB callback(log);
    manager->registerNotificationCB(&callback);
    auto bound = makeProvider("Quilt");
    manager->registerDevice(bound.get());
    {
        // Registered under an active name, so never bound: only its creator holds it.
        auto unbound = makeProvider("Quilt");
        manager->registerDevice(unbound.get());
        // The creator's hold ends with this block, possibly before either request is handled.
        // "provider Quilt:deleted" therefore has to come last in the log, after the passivation
        // that this request causes.
        manager->unregisterDevice(unbound.get());
    }
    settle();
    // Any unregistration under the name passivates the device.
    EXPECT_EQ(log.take(), (Lines{"cb:known", "cb:activated Quilt free 1000",
                                 "cb:passivated Quilt free -1", "provider Quilt:deleted"}));
    // The callback is a local object, so the manager is given time to drop it before the test
    // returns.
    manager->unregisterNotificationCB(&callback);
    settle();
}

// Clients may keep a device pointer while providers come and go: the device belongs to the name,
// and the provider behind it is exchanged.
TEST_F(SDDDeviceMGRTest, ReRegistrationGivesTheSameDeviceServedByTheNewProvider)
{
    auto first = makeProvider("Quilt");
    manager->registerDevice(first.get());
    SDDI::ILogicDevice* device = lookUp("Quilt");
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->getName(), "Quilt");
    // A name never registered gives a null pointer, unlike the passive device below, which is
    // still found.
    EXPECT_EQ(lookUp("Nothing"), nullptr);

    manager->unregisterDevice(first.get());
    // A passive device is still found.
    EXPECT_EQ(lookUp("Quilt"), device);

    // Both providers have the same name and log the same text, so the figure 4000 is what tells
    // the second from the first.
    auto second = makeProvider("Quilt", 4000);
    manager->registerDevice(second.get());
    EXPECT_EQ(lookUp("Quilt"), device);
    CClientCB requester("req", log);
    device->openCatalog(&requester);
    settle();
    EXPECT_EQ(log.take(), (Lines{"provider Quilt:openCatalog", "req:folder Quilt"}));
    EXPECT_EQ(device->getFreeSpace(), 4000.0F);
    // The first provider is back to the test's own hold, while the second is held by the test and
    // by the device, hence 2.
    EXPECT_EQ(first->getRefCount(), 1);
    EXPECT_EQ(second->getRefCount(), 2);
    manager->unregisterDevice(second.get());
    settle();
}

TEST_F(SDDDeviceMGRTest, KnownDevicesListsActiveDevicesAsTheyAreWhenTheListIsMade)
{
    auto quilt = makeProvider("Quilt");
    auto motifs = makeProvider("Motifs");
    manager->registerDevice(quilt.get());
    manager->registerDevice(motifs.get());
    manager->unregisterDevice(quilt.get());
    // The passivation that the unregistration posts is handled before the next list.
    settle();
    CNotificationCB callback(log);
    manager->getKnownDevices(&callback);
    settle();
    // Quilt is known but passive, so the list leaves it out.
    EXPECT_EQ(log.take(), (Lines{"cb:known Motifs"}));

    // The activation of a known name is queued behind a list asked for at once...
    sddtest::CGateCB gate(log);
    lookUp("Motifs")->openCatalog(&gate);
    // With the manager's thread held in the gate's answer, the next two requests are both queued
    // before either is handled, and the outcome does not depend on timing.
    gate.waitUntilHeld();
    manager->registerDevice(quilt.get());
    // The registration is handled first but merely posts the activation, which lands behind this
    // request. The list therefore still shows Motifs alone.
    manager->getKnownDevices(&callback);
    gate.open();
    settle();
    EXPECT_EQ(log.take(),
              (Lines{"provider Motifs:openCatalog", "gate:folder Motifs", "cb:known Motifs"}));
    // ...and is in the next one, in the order of first registration.
    manager->getKnownDevices(&callback);
    settle();
    // Quilt was activated after Motifs this time, yet stands first because its name was registered
    // first.
    EXPECT_EQ(log.take(), (Lines{"cb:known Quilt Motifs"}));
    manager->unregisterDevice(quilt.get());
    manager->unregisterDevice(motifs.get());
    settle();
}

TEST_F(SDDDeviceMGRTest, NotificationCallbacksAreKeptOnceAndTheirUnregistrationIsAcknowledged)
{
    CNotificationCB callback(log);
    manager->registerNotificationCB(&callback);
    // The second registration is answered with a list of its own but adds no entry: two "cb:known"
    // lines, then a single "cb:activated".
    manager->registerNotificationCB(&callback);
    auto quilt = makeProvider("Quilt");
    manager->registerDevice(quilt.get());
    // One call undoes both registrations. Had the callback been kept twice, the unregistration of
    // Quilt below would still log "cb:passivated".
    manager->unregisterNotificationCB(&callback);
    manager->unregisterDevice(quilt.get());
    // Not registered: acknowledged all the same.
    manager->unregisterNotificationCB(&callback);
    settle();
    EXPECT_EQ(log.take(), (Lines{"cb:known", "cb:known", "cb:activated Quilt free 1000",
                                 "cb:unregistered", "cb:unregistered"}));
    // The count is not part of the manager's interface, hence the cast to the implementation. It
    // is read after settle(), when the manager's thread has finished with the list.
    auto* registration = &static_cast<SDD::CDeviceMGR*>(manager)->getRegistration();
    EXPECT_EQ(registration->getNotificationCBCount(), 0U);
}

TEST_F(SDDDeviceMGRTest, PassiveDeviceAnswersEveryRequestWithAnErrorAndCallsNoProvider)
{
    auto quilt = makeProvider("Quilt");
    manager->registerDevice(quilt.get());
    SDDI::ILogicDevice* device = lookUp("Quilt");
    CClientCB requester("req", log);
    // An entry and a folder to name in the requests, taken while the device is active.
    device->openCatalog(&requester);
    settle();
    // Drops the lines of the opening above, so the final comparison sees the passive device's
    // answers alone.
    log.take();
    // The requester stores the folder when the answer arrives, so it may be read only after
    // settle().
    const SDDI::CFolderHandle root = requester.lastFolder;
    const SDDI::CEntryHandle entry(
        static_cast<PCC::CCatalogEntry*>(root->getChildNodeFactory()->createEntry("e")));
    manager->unregisterDevice(quilt.get());
    // Unregistering is handled later on the manager's thread. Without this wait the requests below
    // could still meet an active device.
    settle();

    PARI::CReadParamSet filter;
    const auto changes = sddtest::makeChanges({});
    device->changeCatalogEntry(entry, changes, false, &requester);
    device->changeCatalogFolder(root, changes, &requester);
    device->createEntry("n", changes, root, &requester);
    device->createFolder("n", root, &requester);
    device->deleteEntry("e", root, &requester);
    device->deleteFolder("f", root, &requester);
    device->makeUniqueName(root, &requester);
    device->openCatalog(&requester);
    device->openCatalogPF(&filter, &requester);
    device->openReader(entry, &requester);
    device->openWriter(entry, &requester);
    // The space queries return their value directly and call no requester, so they add nothing to
    // the log. -1 stands for no provider.
    EXPECT_EQ(device->getFreeSpace(), -1.0F);
    EXPECT_EQ(device->getAvailableSpace(), -1.0F);
    EXPECT_EQ(device->getTotalSpace(), -1.0F);
    EXPECT_EQ(device->getCapacity(), -1.0F);
    settle();
    // Eleven requests were posted, from changeCatalogEntry to openWriter, and each gives one
    // error. A call to the provider would add a line and fail the comparison.
    EXPECT_EQ(log.take(), Lines(11, "req:error"));
}

TEST_F(SDDDeviceMGRTest, ActiveDeviceHandsEachRequestToItsProviderAndTellsObserversOfChanges)
{
    auto quilt = makeProvider("Quilt", 1000000);
    manager->registerDevice(quilt.get());
    SDDI::ILogicDevice* device = lookUp("Quilt");
    CClientCB requester("req", log);
    CClientCB observer("obs", log);
    device->registerObserver(&observer);
    const SDDI::CFolderHandle root = quilt->root;
    // Puts the folder "sub" and the entry "old" straight into the provider's store, so that the
    // deletions below find them and succeed.
    sddtest::factoryOf(root).store.push_back({"sub", false, {}});
    sddtest::factoryOf(root).store.push_back({"old", true, {}});
    PARI::CReadParamSet filter;
    filter.addParameter(sddtest::makeLong(PARI::TAV_CATALOG_NODE_INDEX, 1));

    // An empty property set handle is accepted: the entry is made without any changes to its
    // properties.
    device->createEntry("new", SDDI::CNodePropertySetHandle(), root, &requester);
    device->createFolder("dir", root, &requester);
    device->deleteEntry("old", root, &requester);
    device->deleteFolder("sub", root, &requester);
    device->makeUniqueName(root, &requester);
    device->openCatalogPF(&filter, &requester);
    // The entry "new" exists only once createEntry has been handled, so it cannot be fetched for
    // the reader and writer before this.
    settle();
    const SDDI::CEntryHandle created = sddtest::childEntry(root, "new");
    device->openReader(created, &requester);
    device->openWriter(created, &requester);
    settle();
    // The first line answers registerObserver. Each of the four changes then gives three lines:
    // the provider's call, the requester's answer, the observer's notice. The name, catalog,
    // reader and writer requests change nothing, so the observer stays silent.
    EXPECT_EQ(log.take(), (Lines{"obs:success",
                                 "provider Quilt:createEntry new",
                                 "req:entry new",
                                 "obs:changed Quilt",
                                 "provider Quilt:createFolder dir",
                                 "req:folder dir",
                                 "obs:changed Quilt",
                                 "provider Quilt:deleteEntry old",
                                 "req:success",
                                 "obs:changed Quilt",
                                 "provider Quilt:deleteFolder sub",
                                 "req:success",
                                 "obs:changed Quilt",
                                 "provider Quilt:makeUniqueName",
                                 "req:name unique",
                                 "provider Quilt:openCatalogPF 1",
                                 "req:folder Quilt",
                                 "provider Quilt:openReader new",
                                 "req:reader",
                                 "provider Quilt:openWriter new",
                                 "req:writer"}));
    // Available space and capacity differ from each other and from the 1000000 free, so a query
    // passed to the wrong provider method would show.
    EXPECT_EQ(device->getAvailableSpace(), 700000.0F);
    EXPECT_EQ(device->getCapacity(), 2000000.0F);
    device->unregisterObserver(&observer);
    manager->unregisterDevice(quilt.get());
    settle();
}

// Observers belong to the device and not to its provider, so they can be added while there is none
// and are still told of changes later.
TEST_F(SDDDeviceMGRTest, ObserverRegisteredWhilePassiveSurvivesActivation)
{
    auto quilt = makeProvider("Quilt");
    manager->registerDevice(quilt.get());
    manager->unregisterDevice(quilt.get());
    SDDI::ILogicDevice* device = lookUp("Quilt");
    CClientCB observer("obs", log);
    CClientCB requester("req", log);
    device->registerObserver(&observer);
    // Registering did not wake the device.
    device->openCatalog(&requester);
    settle();
    EXPECT_EQ(log.take(), (Lines{"obs:success", "req:error"}));

    // Requests posted after the activation was handled reach the provider.
    manager->registerDevice(quilt.get());
    // Needed because registering a known name only queues the activation. A createEntry posted at
    // once would run ahead of it and be answered with an error.
    settle();
    device->createEntry("n", SDDI::CNodePropertySetHandle(), quilt->root, &requester);
    settle();
    EXPECT_EQ(log.take(),
              (Lines{"provider Quilt:createEntry n", "req:entry n", "obs:changed Quilt"}));
    device->unregisterObserver(&observer);
    manager->unregisterDevice(quilt.get());
    settle();
}

TEST_F(SDDDeviceMGRTest, RefusedCreateEntryStillTellsObserversAfterTheRequesterError)
{
    auto quilt = makeProvider("Quilt");
    // The scripted provider logs these three requests and then refuses them, so the requester gets
    // "req:error" instead of a result.
    quilt->refused = {"createEntry", "makeUniqueName", "openCatalog"};
    manager->registerDevice(quilt.get());
    SDDI::ILogicDevice* device = lookUp("Quilt");
    CClientCB first("obs1", log);
    CClientCB second("obs2", log);
    CClientCB requester("req", log);
    device->registerObserver(&first);
    device->registerObserver(&second);
    // A requester that observes too gets both calls, the answer first.
    device->registerObserver(&requester);
    device->createEntry("n", SDDI::CNodePropertySetHandle(), quilt->root, &requester);
    // Requests that change nothing tell nobody, refused or not.
    device->makeUniqueName(quilt->root, &requester);
    device->openCatalog(&requester);
    settle();
    // Observers are told in the order they registered. The notice follows an attempt at a change,
    // not its success: the refused createEntry gives all three "changed" lines.
    EXPECT_EQ(log.take(),
              (Lines{"obs1:success", "obs2:success", "req:success", "provider Quilt:createEntry n",
                     "req:error", "obs1:changed Quilt", "obs2:changed Quilt", "req:changed Quilt",
                     "provider Quilt:makeUniqueName", "req:error", "provider Quilt:openCatalog",
                     "req:error"}));
    // All three are local objects, so the device must forget them before the test returns.
    for (CClientCB* observer : {&first, &second, &requester})
        device->unregisterObserver(observer);
    manager->unregisterDevice(quilt.get());
    settle();
}

TEST_F(SDDDeviceMGRTest, ObserverListKeepsOneEntryAndEveryRegistrationIsAnswered)
{
    auto quilt = makeProvider("Quilt");
    manager->registerDevice(quilt.get());
    SDDI::ILogicDevice* device = lookUp("Quilt");
    CClientCB observer("obs", log);
    CClientCB stranger("stranger", log);
    device->registerObserver(&observer);
    device->registerObserver(&observer);
    // Removing an observer that was never registered is answered with success and leaves the list
    // as it was: obs still hears of the next request.
    device->unregisterObserver(&stranger);
    // The provider has no such entry and answers with an error, yet the observer is told. One
    // "obs:changed" line after two registrations shows a single entry in the list.
    device->deleteEntry("missing", quilt->root, &stranger);
    device->unregisterObserver(&observer);
    // The same request again, now with an empty list: a single unregistration was enough to
    // silence the observer.
    device->deleteEntry("missing", quilt->root, &stranger);
    settle();
    EXPECT_EQ(log.take(),
              (Lines{"obs:success", "obs:success", "stranger:success",
                     "provider Quilt:deleteEntry missing", "stranger:error", "obs:changed Quilt",
                     "obs:success", "provider Quilt:deleteEntry missing", "stranger:error"}));
    EXPECT_EQ(static_cast<SDD::CDeviceAutomaton*>(device)->getObserverCount(), 0U);
    // Registering leaves and re-enters the alive state through its history: still active.
    EXPECT_TRUE(static_cast<SDD::CDeviceAutomaton*>(device)->isActive());
    manager->unregisterDevice(quilt.get());
    settle();
}

// An empty handle is turned down before the provider is called, so neither a provider line nor an
// "obs:changed" appears. This differs from a request that the provider itself refuses, of which
// observers are told.
TEST_F(SDDDeviceMGRTest, ChangeRequestWithoutANodeIsAnsweredWithAnErrorAndTellsNobody)
{
    auto quilt = makeProvider("Quilt");
    manager->registerDevice(quilt.get());
    SDDI::ILogicDevice* device = lookUp("Quilt");
    CClientCB observer("obs", log);
    CClientCB requester("req", log);
    device->registerObserver(&observer);
    device->changeCatalogEntry(SDDI::CEntryHandle(), sddtest::makeChanges({}), false, &requester);
    device->changeCatalogFolder(SDDI::CFolderHandle(), sddtest::makeChanges({}), &requester);
    settle();
    // "obs:success" answers the registration; the two errors answer the entry and the folder
    // request.
    EXPECT_EQ(log.take(), (Lines{"obs:success", "req:error", "req:error"}));
    device->unregisterObserver(&observer);
    manager->unregisterDevice(quilt.get());
    settle();
}
