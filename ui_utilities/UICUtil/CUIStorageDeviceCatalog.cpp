// The storage-device catalog's statechart, phases and requests. The listing and selection are
// in CUIStorageDeviceCatalogListing.cpp, the models and actions in
// CUIStorageDeviceCatalogModels.cpp. Window thread, except the posting operations.
#include "ui_utilities/UICUtil/CUIStorageDeviceCatalog.h"

#include "parameters/PARI/EParameterId.h"
#include "persistence/PCC/CCatalogEntry.h"
#include "persistence/PCC/CCatalogFolder.h"
#include "persistence/SDDI/CDeviceCatalogReader.h"
#include "persistence/SDDI/CDeviceCatalogWriter.h"
#include "persistence/SDDI/CNodePropertySet.h"
#include "persistence/SDDI/IDeviceMGR.h"
#include "persistence/SDDI/ILogicDevice.h"
#include "serialisation/EXMI/CTAV_DataError.h"
#include "serialisation/EXMI/IExmMGR.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_utilities/UICUtil/CUISDClientCB.h"
#include "ui_utilities/UICUtil/CUISDNotificationCB.h"
#include "ui_utilities/UICUtil/UICUtilEvents.h"
#include "ui_utilities/UICUtil/UICUtilTraceZone.h"

#include <cstring>

namespace UICUtil
{

// Takes itself out of the catalog that still holds it, so the catalog is not left with a pointer
// to a callback that is gone. The comparison keeps the callback from clearing another one that was
// set in its place.
CUIStorageDeviceCatalog::ICatalogCB::~ICatalogCB()
{
    if (m_catalog != nullptr && m_catalog->getCatalogCB() == this)
        m_catalog->setCatalogCB(nullptr);
}

void CUIStorageDeviceCatalog::ICatalogCB::openEntryReader(const CEntryHandle& entry)
{
    if (m_catalog == nullptr)
        return;
    // The reader comes back without its entry, so the entry is kept here and handed to
    // onReaderOpened through getRememberedEntry(). It is stored before the request is posted, so
    // it is in place when the answer is handled.
    m_entry = entry;
    m_catalog->openCatalogEntryReader(entry);
}

void CUIStorageDeviceCatalog::ICatalogCB::openEntryWriter(const CEntryHandle& entry)
{
    if (m_catalog == nullptr)
        return;
    m_entry = entry;
    m_catalog->openCatalogEntryWriter(entry);
}

void CUIStorageDeviceCatalog::ICatalogCB::changeEntry(
    const CEntryHandle& entry, const SDDI::CNodePropertySetHandle& properties, bool flag)
{
    if (m_catalog == nullptr)
        return;
    m_entry = entry;
    m_catalog->changeCatalogEntry(entry, properties, flag);
}

void CUIStorageDeviceCatalog::ICatalogCB::overwriteEntry(
    const CEntryHandle& entry, const SDDI::CNodePropertySetHandle& properties)
{
    if (m_catalog == nullptr)
        return;
    m_entry = entry;
    m_catalog->overwriteCatalogEntry(entry, properties);
}

void CUIStorageDeviceCatalog::ICatalogCB::createEntry(
    const char* name, const SDDI::CNodePropertySetHandle& properties)
{
    if (m_catalog == nullptr)
        return;
    // There is no entry yet. The statechart fills m_entry once the device has created it, before
    // the writer is opened, so onWriterOpened gets the new entry and not one left from an earlier
    // request.
    m_entry = CEntryHandle();
    m_catalog->createCatalogEntry(name, properties);
}

void CUIStorageDeviceCatalog::ICatalogCB::deleteEntry(const char* name)
{
    if (m_catalog == nullptr)
        return;
    // A deletion by name has no entry to hand back; clearing drops the handle of the previous
    // request.
    m_entry = CEntryHandle();
    m_catalog->deleteCatalogEntry(name);
}

void CUIStorageDeviceCatalog::ICatalogCB::deleteAllEntries()
{
    if (m_catalog == nullptr)
        return;
    m_entry = CEntryHandle();
    m_catalog->deleteAllCatalogEntries();
}

void CUIStorageDeviceCatalog::ICatalogCB::emptyAllEntries()
{
    if (m_catalog == nullptr)
        return;
    m_entry = CEntryHandle();
    m_catalog->emptyAllCatalogEntries();
}

void CUIStorageDeviceCatalog::ICatalogCB::makeUniqueEntryName()
{
    if (m_catalog != nullptr)
        m_catalog->makeUniqueEntryName();
}

CUIStorageDeviceCatalog::CUIStorageDeviceCatalog(OMThread* thread) : OMReactive(thread)
{
    buildStates();
}

// Gives up the device, the manager, the owner's callback and the models, in that order. Both
// callbacks are tested for null because they exist only after createThings().
CUIStorageDeviceCatalog::~CUIStorageDeviceCatalog()
{
    // A catalog ended without its de-initialisation still leaves the device and the manager,
    // so neither calls a callback that is gone; their answers come to detached callbacks.
    if (m_clientCB != nullptr)
    {
        m_clientCB->detach();
        // client() counts the answer to this unregistration, so the orphan below outlives it. With
        // one reader still being opened, for example, that request and this one are both
        // outstanding: orphan() returns false and the last answer deletes the callback.
        if (m_device != nullptr)
            m_device->unregisterObserver(client());
        if (m_clientCB->orphan())
            delete m_clientCB;
    }
    if (m_notificationCB != nullptr)
    {
        m_notificationCB->detach();
        // doDeInitialize() clears the flag, so a catalog that was de-initialised properly does not
        // unregister a second time.
        if (m_notificationRegistered && m_deviceMGR != nullptr)
        {
            m_notificationCB->expectAnswer();
            m_deviceMGR->unregisterNotificationCB(m_notificationCB);
        }
        if (m_notificationCB->orphan())
            delete m_notificationCB;
    }
    // Clears the owner's pointer back to this catalog; requests the owner makes afterwards return
    // at once.
    setCatalogCB(nullptr);
    releaseItemModels();
    for (CModelDeviceState* model : m_deviceStateModels)
        model->release();
    for (CModelFilterResult* model : m_filterResultModels)
        model->release();
}

// Builds the nested states and their reactions. An inner state's reaction comes before that of the
// states around it, and a reaction returning false passes the event outwards. Shared reactions
// therefore sit on the outer states: refusals on the outermost, passivation on activated, a failed
// create on createAndWriteEntry. Each operation that waits for the device has its own state below
// activated; opening a reader or a plain writer is done in idleCatalog and counted in
// m_pendingOpens instead.
void CUIStorageDeviceCatalog::buildStates()
{
    OMOrState& storageDevice = root().orState("CUIStorageDeviceCatalog_StorageDevice");
    OMLeafState& uninitialized = storageDevice.leaf("CUIStorageDeviceCatalog_uninitialized");
    OMOrState& initialized = storageDevice.orState("CUIStorageDeviceCatalog_initialized");
    OMLeafState& acquireDevice = initialized.leaf("CUIStorageDeviceCatalog_acquireDevice");
    OMOrState& storageDeviceValid =
        initialized.orState("CUIStorageDeviceCatalog_storageDeviceValid");
    OMOrState& activated = storageDeviceValid.orState("CUIStorageDeviceCatalog_activated");
    OMLeafState& passivated = storageDeviceValid.leaf("CUIStorageDeviceCatalog_passivated");
    OMLeafState& idleCatalog = activated.leaf("CUIStorageDeviceCatalog_idleCatalog");
    OMLeafState& overwriteEntry = activated.leaf("CUIStorageDeviceCatalog_overwriteEntry");
    OMLeafState& makeUniqueEntryName =
        activated.leaf("CUIStorageDeviceCatalog_makeUniqueEntryName");
    OMLeafState& emptyAllEntries = activated.leaf("CUIStorageDeviceCatalog_emptyAllEntries");
    OMLeafState& deleteEntry = activated.leaf("CUIStorageDeviceCatalog_deleteEntry");
    OMLeafState& deleteAllEntriesRecursively =
        activated.leaf("CUIStorageDeviceCatalog_deleteAllEntriesRecursively");
    OMLeafState& deleteAllEntries = activated.leaf("CUIStorageDeviceCatalog_deleteAllEntries");
    OMOrState& createAndWriteEntry =
        activated.orState("CUIStorageDeviceCatalog_createAndWriteEntry");
    OMLeafState& waitForEntry = createAndWriteEntry.leaf("CUIStorageDeviceCatalog_waitForEntry");
    OMLeafState& entryReceived = createAndWriteEntry.leaf("CUIStorageDeviceCatalog_entryReceived");
    OMLeafState& changeEntry = activated.leaf("CUIStorageDeviceCatalog_changeEntry");

    // Requests that reach no state that can start them are refused, so their owner hears of it.
    const auto refusal = [this](const char* request) {
        // The request text is captured as a pointer, so it must live as long as the statechart;
        // the string literals passed below do.
        return [this, request](OMEvent&) {
            refuse(request);
            return true;
        };
    };
    storageDevice
        .on<evUICUtilTerminate>([this] {
            // Answers of the device arrive on its thread until the destructor hands the
            // callbacks over; from the end on they must post nothing, as the ended catalog
            // takes no events.
            if (m_clientCB != nullptr)
                m_clientCB->detach();
            if (m_notificationCB != nullptr)
                m_notificationCB->detach();
            OMReactive::terminate();
        })
        .on(evUICUtilSDOpenCatalogEntryReader::Id, refusal("open reader"))
        .on(evUICUtilSDOpenCatalogEntryWriter::Id,
            [this](OMEvent&) {
                // A step of an abandoned create-and-write is no request of the owner.
                if (m_selfWriterOpens > 0)
                    --m_selfWriterOpens;
                else
                    refuse("open writer");
                return true;
            })
        .on(evUICUtilSDCreateCatalogEntry::Id, refusal("create entry"))
        .on(evUICUtilSDOverwriteCatalogEntry::Id, refusal("overwrite entry"))
        .on(evUICUtilSDChangeCatalogEntry::Id, refusal("change entry"))
        .on(evUICUtilSDDeleteCatalogEntry::Id, refusal("delete entry"))
        .on(evUICUtilSDDeleteAllCatalogEntries::Id,
            [this](OMEvent&) {
                // Same rule as for the writer step: a deletion step the catalog posted to itself
                // can still be queued when its operation has ended. It is counted off here and not
                // reported to the owner as a refused request.
                if (m_selfDeleteSteps > 0)
                    --m_selfDeleteSteps;
                else
                    refuse("delete all entries");
                return true;
            })
        .on(evUICUtilSDDeleteAllCatalogEntriesRecursively::Id,
            refusal("delete all entries recursively"))
        .on(evUICUtilSDEmptyAllCatalogEntries::Id, refusal("empty all entries"))
        .on(evUICUtilSDMakeUniqueEntryName::Id, refusal("make unique entry name"));

    uninitialized.on<evUICUtilInitialize>(initialized, [this](evUICUtilInitialize& event) {
        // The work is done before the confirmation is released, so whoever waits for it finds the
        // registration with the manager already requested.
        doInitialize();
        event.confirmation.release();
    });
    initialized.on<evUICUtilDeinitialize>(uninitialized, [this](evUICUtilDeinitialize& event) {
        // Comes before doDeInitialize(), which clears the device name that the trace of the
        // abandoned operation shows. The transition hangs on the outer state, so it also applies
        // in the middle of an operation.
        abandonRunning();
        doDeInitialize();
        event.confirmation.release();
    });

    acquireDevice
        .on<evUICUtilSDAcquire>(acquireDevice,
                                [this](evUICUtilSDAcquire& event) {
                                    doAcquire(event.deviceName, event.key, event.notify);
                                })
        .on<evUICUtilSDReceiveDevice>(storageDeviceValid,
                                      [this](evUICUtilSDReceiveDevice& event) {
                                          // The device must be stored and observed first, as
                                          // openCatalog() works on m_device. The answer arrives
                                          // later as a folder event in idleCatalog.
                                          takeDevice(event.device);
                                          openCatalog();
                                      })
        .on<evUICUtilDeviceActivated>([this](evUICUtilDeviceActivated& event) {
            // A device of the name asked for has come: ask for it again.
            if (m_hasDeviceName && event.device != nullptr &&
                event.device->getName() == m_deviceName)
            {
                // Copies are needed: doAcquire() takes the name by reference and clears
                // m_deviceName before it tests the name. Passed m_deviceName itself, it would see
                // an empty name and ask for nothing.
                const std::string name = m_deviceName;
                const PARI::CParameterPtr key = m_pendingKey;
                doAcquire(name, key, m_pendingNotify);
            }
        });

    storageDeviceValid.on<evUICUtilSDAcquire>(acquireDevice, [this](evUICUtilSDAcquire& event) {
        // Runs while the old device and its name are still set, so the owner hears of the
        // broken-off work before the catalog turns to the new device.
        abandonRunning();
        doAcquire(event.deviceName, event.key, event.notify);
    });

    passivated.onEntry([this] { notifyDeviceStates(); })
        .on(evUICUtilDeviceActivated::Id, [this, &activated](OMEvent& event) {
            // The manager's news concerns any device, so each reaction compares with its own. The
            // transition depends on that test, hence the explicit transitionTo() instead of a
            // reaction with a fixed target.
            if (static_cast<evUICUtilDeviceActivated&>(event).device != m_device)
                return false;
            transitionTo(activated, [this] { deviceActivated(); });
            return true;
        });

    activated
        .on(evUICUtilDevicePassivated::Id,
            [this, &passivated](OMEvent& event) {
                if (static_cast<evUICUtilDevicePassivated&>(event).device != m_device)
                    return false;
                // Passivation ends whatever operation is running, from any state below activated.
                // The owner is told first, then the folders and the selection are dropped.
                transitionTo(passivated, [this] {
                    abandonRunning();
                    devicePassivated();
                });
                return true;
            })
        .on<evUICUtilPCCCatalogChanged>(
            [this](evUICUtilPCCCatalogChanged& event) { catalogChanged(event.folder, true); });

    // A null m_operation means that no operation state is active; abandonRunning() relies on it.
    // Each operation state sets its own text on entry.
    idleCatalog.onEntry([this] { m_operation = nullptr; })
        .on<evUICUtilPCCReceiveFolder>(
            [this](evUICUtilPCCReceiveFolder& event) { rootFolderReceived(event.folder); })
        .on<evUICUtilPCCOpenFolder>(
            [this](evUICUtilPCCOpenFolder& event) { setCurrentFolder(event.folder); })
        .on(evUICUtilDeviceActivated::Id,
            [this](OMEvent& event) {
                if (static_cast<evUICUtilDeviceActivated&>(event).device != m_device)
                    return false;
                // News that the device is active while the catalog already takes it as active
                // reopens the catalog without leaving idleCatalog.
                deviceActivated();
                return true;
            })
        .on<evUICUtilSDOpenCatalogEntryReader>([this](evUICUtilSDOpenCatalogEntryReader& event) {
            // Opening stays in idleCatalog, so several opens may be outstanding. With two
            // requested the count is 2; a reader arriving makes it 1, an error then makes it 0 and
            // is reported, and a further error is ignored.
            ++m_pendingOpens;
            m_device->openReader(event.entry, client());
        })
        .on<evUICUtilSDOpenCatalogEntryWriter>([this](evUICUtilSDOpenCatalogEntryWriter& event) {
            // The writer step of a create that failed meanwhile is nobody's request.
            if (m_selfWriterOpens > 0)
            {
                // Example: the entry was created and the writer step posted, so the count is 1,
                // but an error is handled before the step. The step arrives here, the count drops
                // to 0 and nothing is opened. The owner's next request finds 0 and goes through.
                --m_selfWriterOpens;
                return;
            }
            ++m_pendingOpens;
            m_device->openWriter(event.entry, client());
        })
        .on<evUICUtilSDReceiveReader>([this](evUICUtilSDReceiveReader& event) {
            // A reader of an open that was abandoned is nobody's any more.
            if (m_pendingOpens == 0)
                return;
            --m_pendingOpens;
            if (m_catalogCB != nullptr)
                m_catalogCB->onReaderOpened(event.reader, m_catalogCB->getRememberedEntry());
        })
        .on<evUICUtilSDReceiveWriter>([this](evUICUtilSDReceiveWriter& event) {
            if (m_pendingOpens == 0)
                return;
            --m_pendingOpens;
            if (m_catalogCB != nullptr)
                m_catalogCB->onWriterOpened(event.writer, m_catalogCB->getRememberedEntry());
        })
        .on<evUICUtilSDError>([this] {
            // Only the failed open of a reader or writer is news for the owner; other errors
            // here (the catalog of a passive device) are not.
            if (m_pendingOpens == 0)
                return;
            --m_pendingOpens;
            reportError(kOpenFailed);
        })
        .on<evUICUtilSDCreateCatalogEntry>(createAndWriteEntry,
                                           [this](evUICUtilSDCreateCatalogEntry& event) {
                                               // First of three steps: the device creates the
                                               // entry, waitForEntry receives it and posts the
                                               // writer step, and entryReceived opens the writer.
                                               // The owner hears only at the end, through
                                               // onWriterOpened, or of an error on the way.
                                               m_device->createEntry(event.name.c_str(),
                                                                     event.properties,
                                                                     m_currentFolder, client());
                                           })
        .on<evUICUtilSDOverwriteCatalogEntry>(
            overwriteEntry,
            [this](evUICUtilSDOverwriteCatalogEntry& event) {
                // Overwriting first changes the properties of the existing entry. The entry that
                // comes back is then opened for writing in the overwriteEntry state.
                m_device->changeCatalogEntry(event.entry, event.properties, false, client());
            })
        .on<evUICUtilSDChangeCatalogEntry>(
            changeEntry,
            [this](evUICUtilSDChangeCatalogEntry& event) {
                m_device->changeCatalogEntry(event.entry, event.properties, event.flag, client());
            })
        .on<evUICUtilSDDeleteCatalogEntry>(deleteEntry,
                                           [this](evUICUtilSDDeleteCatalogEntry& event) {
                                               // The entry leaves the list at once, before the
                                               // device has answered. If the deletion fails, the
                                               // deleteEntry state rebuilds the listing, which
                                               // brings it back.
                                               removeFromListing(event.name.c_str());
                                               m_device->deleteEntry(event.name.c_str(),
                                                                     m_currentFolder, client());
                                           })
        .on(evUICUtilSDDeleteAllCatalogEntries::Id,
            [this, &deleteAllEntries](OMEvent&) {
                // A step of a recursive delete that failed meanwhile must not start the
                // deletion of the folder shown.
                if (m_selfDeleteSteps > 0)
                    --m_selfDeleteSteps;
                else
                    transitionTo(deleteAllEntries);
                // True in both cases: passed on, the event would reach the outermost state's
                // reaction, which would count off another step or refuse a request that has just
                // been started.
                return true;
            })
        .on<evUICUtilSDDeleteAllCatalogEntriesRecursively>(deleteAllEntriesRecursively)
        .on<evUICUtilSDEmptyAllCatalogEntries>(emptyAllEntries)
        .on<evUICUtilSDMakeUniqueEntryName>(
            makeUniqueEntryName, [this] { m_device->makeUniqueName(m_currentFolder, client()); });

    overwriteEntry.onEntry([this] { m_operation = "overwrite entry"; })
        .on<evUICUtilPCCReceiveEntry>([this](evUICUtilPCCReceiveEntry& event) {
            // The entry arriving is the device's answer to the property change. The state is kept
            // until the writer or an error comes.
            m_device->openWriter(event.entry, client());
        })
        .on<evUICUtilSDReceiveWriter>(idleCatalog,
                                      [this](evUICUtilSDReceiveWriter& event) {
                                          if (m_catalogCB != nullptr)
                                              m_catalogCB->onWriterOpened(
                                                  event.writer, m_catalogCB->getRememberedEntry());
                                      })
        .on<evUICUtilSDError>(idleCatalog, [this] { reportError(kOverwriteFailed); });

    makeUniqueEntryName.onEntry([this] { m_operation = "make unique entry name"; })
        .on<evUICUtilSDReceiveEntryName>(idleCatalog,
                                         [this](evUICUtilSDReceiveEntryName& event) {
                                             if (m_catalogCB != nullptr)
                                                 m_catalogCB->onUniqueEntryName(event.name);
                                         })
        .on<evUICUtilSDError>(idleCatalog, [this] { reportError(kUniqueNameFailed); });

    emptyAllEntries
        .onEntry([this] {
            m_operation = "empty all entries";
            // Starts the loop with the same event the device sends after a change, so one reaction
            // serves the first step and all later ones. With two thumbnails and a change told
            // after each, this event empties the first, the next change the second, and the one
            // after finds none and finishes.
            post(new evUICUtilPCCCatalogChanged(m_currentFolder));
        })
        .on<evUICUtilPCCCatalogChanged>([this](evUICUtilPCCCatalogChanged& event) {
            catalogChanged(event.folder, true);
            // Must follow catalogChanged(), which rebuilds the listing. From the old listing an
            // entry already emptied could be picked again.
            emptyNextThumbnail();
        })
        .on<evUICUtilFinished>(idleCatalog, [this] { reportSuccess(); })
        .on<evUICUtilSDError>(idleCatalog, [this] { reportError(kEmptyAllFailed); });

    deleteEntry.onEntry([this] { m_operation = "delete entry"; })
        .on<evUICUtilSDSuccess>(idleCatalog, [this] { reportSuccess(); })
        .on<evUICUtilSDError>(idleCatalog, [this] {
            // The entry left the list when it was asked for; it is still there.
            refreshListing();
            reportError(kDeleteFailed);
        });

    // Deletes from the root folder down, whichever folder is shown. Each step is an event of its
    // own, so news such as passivation or an error can be handled between two steps.
    deleteAllEntriesRecursively
        .onEntry([this] {
            m_operation = "delete all entries recursively";
            m_deleteJob = std::make_unique<SDDI::CSynchronousStorageDeviceCatalog::CDeleteEntries>(
                m_device, m_rootFolder, true);
            // Counts the steps in the queue. If the operation ends while one is waiting,
            // idleCatalog or the outermost state recognises it by this count and drops it.
            ++m_selfDeleteSteps;
            post(new evUICUtilSDDeleteAllCatalogEntries());
        })
        .onExit([this] {
            // On exit rather than on success, so the job is also dropped and the list brought up
            // to date when an error, a passivation or a new acquisition ends the operation.
            m_deleteJob.reset();
            refreshListing();
            invalidateFreeSpace();
        })
        .on<evUICUtilSDDeleteAllCatalogEntries>([this] {
            if (m_selfDeleteSteps > 0)
                --m_selfDeleteSteps;
            // True asks for another step. If deleteNext() returns true twice and then false, three
            // steps have run and evUICUtilFinished ends the operation.
            if (m_deleteJob->deleteNext())
            {
                ++m_selfDeleteSteps;
                post(new evUICUtilSDDeleteAllCatalogEntries());
            }
            else
            {
                post(new evUICUtilFinished());
            }
        })
        .on<evUICUtilFinished>(idleCatalog, [this] { reportSuccess(); })
        .on<evUICUtilSDError>(idleCatalog, [this] { reportError(kDeleteRecursivelyFailed); });

    // Deletes what is listed, one node per change told by the device. With A and B listed, entry
    // deletes A, the first change deletes B, and the second finds the list empty and finishes.
    deleteAllEntries
        .onEntry([this] {
            m_operation = "delete all entries";
            deleteFirstListed();
        })
        .onExit([this] {
            refreshListing();
            invalidateFreeSpace();
        })
        .on<evUICUtilPCCCatalogChanged>([this](evUICUtilPCCCatalogChanged& event) {
            // No rebuild here: deleteFirstListed() takes each node out of the list itself, so the
            // list shrinks to empty and nodes appearing meanwhile are not added to the work. The
            // exit action rebuilds it once.
            catalogChanged(event.folder, false);
            deleteFirstListed();
        })
        .on<evUICUtilFinished>(idleCatalog, [this] { reportSuccess(); })
        .on<evUICUtilSDError>(idleCatalog, [this] { reportError(kDeleteAllFailed); });

    // The error reaction is on the outer state, so it covers waiting for the entry as well as
    // waiting for the writer.
    createAndWriteEntry.onEntry([this] { m_operation = "create and write entry"; })
        .on<evUICUtilSDError>(idleCatalog, [this] { reportError(kCreateFailed); });
    waitForEntry.on<evUICUtilPCCReceiveEntry>(
        entryReceived, [this](evUICUtilPCCReceiveEntry& event) {
            // Replaces the empty handle left by createEntry(), so that onWriterOpened names the
            // new entry.
            if (m_catalogCB != nullptr)
                m_catalogCB->m_entry = event.entry;
            // Every self-posted writer step is counted before it is posted and counted off where
            // it is handled, whichever state that is.
            ++m_selfWriterOpens;
            post(new evUICUtilSDOpenCatalogEntryWriter(event.entry));
        });
    entryReceived
        .on<evUICUtilSDOpenCatalogEntryWriter>([this](evUICUtilSDOpenCatalogEntryWriter& event) {
            if (m_selfWriterOpens > 0)
                --m_selfWriterOpens;
            m_device->openWriter(event.entry, client());
        })
        .on<evUICUtilSDReceiveWriter>(idleCatalog, [this](evUICUtilSDReceiveWriter& event) {
            if (m_catalogCB != nullptr)
                m_catalogCB->onWriterOpened(event.writer, m_catalogCB->getRememberedEntry());
        });

    // Either an entry or a plain success ends the change well; the entry is turned into a success
    // event so that both take one path. A timeout likewise becomes an error event and is reported
    // like the device's own.
    changeEntry.onEntry([this] { m_operation = "change entry"; })
        .timeout(kChangeTimeoutId, kChangeTimeoutMs, [this] { post(new evUICUtilSDError()); })
        .on<evUICUtilPCCReceiveEntry>([this] { post(new evUICUtilSDSuccess()); })
        .on<evUICUtilSDSuccess>(idleCatalog, [this] { reportSuccess(); })
        .on<evUICUtilSDError>(idleCatalog, [this] { reportError(kChangeFailed); });
}

// Requests and the device's answers alike go through here, so this may be called from the device's
// thread as well as the window thread. The statechart then handles them one after another on the
// catalog's thread.
void CUIStorageDeviceCatalog::post(OMEvent* event)
{
    // Its steps wait behind a full queue, as every reactive's own step does.
    if (!sendKept(event))
        TCSI_FAIL("storage-device catalog: event refused");
}

// Call it exactly once for each request sent, in the call itself. Each call adds one expected
// answer: one without a request would keep an orphaned callback from ever being deleted, while
// passing m_clientCB directly could get it deleted with an answer still to come.
SDDI::ILogicDeviceClientCB* CUIStorageDeviceCatalog::client()
{
    m_clientCB->expectAnswer();
    return m_clientCB;
}

// Must run before the statechart handles its first request, as client() and doInitialize() use the
// callbacks without a null test.
bool CUIStorageDeviceCatalog::createThings()
{
    m_notificationCB = new CUISDNotificationCB(this);
    m_clientCB = new CUISDClientCB(this);
    m_goToParentModel = new CGoToParentFolderModel(this);
    m_selectedNodeModel = new CSelectedNodePresentationModel(this);
    m_freeSpaceModel = new CModelDeviceFreeSpacePercentage(this);
    m_hasEntriesModel = new CModelHasEntries(this);
    // The reference the catalog holds on itself; terminate() gives it back.
    UIF::CUIFValueModel::addRef();
    return true;
}

bool CUIStorageDeviceCatalog::resolveRelations()
{
    // The manager may be null. The catalog then registers for no news, and an acquisition clears
    // the old device without asking for a new one.
    m_deviceMGR = SDDI::IDeviceMGR::getInstance();
    return true;
}

void CUIStorageDeviceCatalog::initialize(UICI::CUIConfirmationPtr handle)
{
    post(new evUICUtilInitialize(handle));
}

void CUIStorageDeviceCatalog::deInitialize(UICI::CUIConfirmationPtr handle)
{
    post(new evUICUtilDeinitialize(handle));
}

void CUIStorageDeviceCatalog::terminate()
{
    UIF::CUIFValueModel::release();
}

// The thread is set before the statechart starts, so its events are handled on the right one from
// the beginning.
bool CUIStorageDeviceCatalog::setThread(OMThread* thread)
{
    OMReactive::setThread(thread);
    return startBehavior();
}

void CUIStorageDeviceCatalog::destroy()
{
    // A catalog that never ran has no statechart to end.
    if (!isBehaviorStarted() || isTerminated() || getThread() == nullptr)
    {
        delete this;
        return;
    }
    // A running catalog is ended by an event, handled in turn with those queued before it. The
    // outermost state takes it, so it works in every state.
    post(new evUICUtilTerminate());
}

// Links both sides and keeps them consistent. The callback is not owned: it is neither deleted
// here nor in the destructor.
void CUIStorageDeviceCatalog::setCatalogCB(ICatalogCB* callback)
{
    // The old callback is detached only if it still points here, as it may have been given to
    // another catalog since. Setting the same callback again also works: its link is cleared and
    // then restored below.
    if (m_catalogCB != nullptr && m_catalogCB->getCatalog() == this)
        m_catalogCB->setCatalog(nullptr);
    m_catalogCB = callback;
    if (callback != nullptr)
        callback->setCatalog(this);
}

void CUIStorageDeviceCatalog::acquireDevice(const char* deviceName, const PARI::CParameterPtr& key,
                                            bool notify)
{
    // Nothing to do when the same device is already held, its root folder is shown and no key asks
    // for a selection. A null name does not match; it goes on as an empty name, which makes
    // doAcquire() let go of the current device and look up none.
    if (key.isNull() && m_device != nullptr && m_parentFolder.isNull() && !m_rootFolder.isNull() &&
        deviceName != nullptr && m_hasDeviceName && m_deviceName == deviceName)
        return;
    // The old content is cleared at once, before the event is handled, so nothing of the previous
    // device is shown in between.
    m_rootFolder = CFolderHandle();
    setCurrentFolder(CFolderHandle());
    post(new evUICUtilSDAcquire(deviceName != nullptr ? deviceName : "", key, notify));
}

void CUIStorageDeviceCatalog::openCatalogEntryReader(const CEntryHandle& entry)
{
    post(new evUICUtilSDOpenCatalogEntryReader(entry));
}

void CUIStorageDeviceCatalog::openCatalogEntryWriter(const CEntryHandle& entry)
{
    post(new evUICUtilSDOpenCatalogEntryWriter(entry));
}

void CUIStorageDeviceCatalog::createCatalogEntry(const char* name,
                                                 const SDDI::CNodePropertySetHandle& properties)
{
    // A null name becomes an empty one, because the event keeps the name as a string.
    post(new evUICUtilSDCreateCatalogEntry(name != nullptr ? name : "", properties));
}

void CUIStorageDeviceCatalog::overwriteCatalogEntry(const CEntryHandle& entry,
                                                    const SDDI::CNodePropertySetHandle& properties)
{
    post(new evUICUtilSDOverwriteCatalogEntry(entry, properties));
}

void CUIStorageDeviceCatalog::changeCatalogEntry(const CEntryHandle& entry,
                                                 const SDDI::CNodePropertySetHandle& properties,
                                                 bool flag)
{
    post(new evUICUtilSDChangeCatalogEntry(entry, properties, flag));
}

void CUIStorageDeviceCatalog::deleteCatalogEntry(const char* name)
{
    post(new evUICUtilSDDeleteCatalogEntry(name != nullptr ? name : ""));
}

void CUIStorageDeviceCatalog::deleteAllCatalogEntries()
{
    post(new evUICUtilSDDeleteAllCatalogEntries());
}

void CUIStorageDeviceCatalog::deleteAllCatalogEntriesRecursively()
{
    post(new evUICUtilSDDeleteAllCatalogEntriesRecursively());
}

void CUIStorageDeviceCatalog::emptyAllCatalogEntries()
{
    post(new evUICUtilSDEmptyAllCatalogEntries());
}

void CUIStorageDeviceCatalog::makeUniqueEntryName()
{
    post(new evUICUtilSDMakeUniqueEntryName());
}

void CUIStorageDeviceCatalog::openFolder(const CFolderHandle& folder)
{
    post(new evUICUtilPCCOpenFolder(folder));
}

// This and the receive and on operations below are called on the device's thread. They touch no
// state of the catalog and just queue an event; keep it so when adding one.
void CUIStorageDeviceCatalog::receiveCatalogChanged(const CFolderHandle& folder)
{
    post(new evUICUtilPCCCatalogChanged(folder));
}

void CUIStorageDeviceCatalog::receiveFolder(const CFolderHandle& folder)
{
    post(new evUICUtilPCCReceiveFolder(folder));
}

void CUIStorageDeviceCatalog::receiveEntry(const CEntryHandle& entry)
{
    post(new evUICUtilPCCReceiveEntry(entry));
}

void CUIStorageDeviceCatalog::receiveEntryName(const std::string& name)
{
    post(new evUICUtilSDReceiveEntryName(name));
}

void CUIStorageDeviceCatalog::receiveReader(const SDDI::CReaderHandle& reader)
{
    post(new evUICUtilSDReceiveReader(reader));
}

void CUIStorageDeviceCatalog::receiveWriter(const SDDI::CWriterHandle& writer)
{
    post(new evUICUtilSDReceiveWriter(writer));
}

void CUIStorageDeviceCatalog::receiveSuccess()
{
    post(new evUICUtilSDSuccess());
}

void CUIStorageDeviceCatalog::receiveError()
{
    post(new evUICUtilSDError());
}

void CUIStorageDeviceCatalog::onReceiveDevice(SDDI::ILogicDevice* device)
{
    // Without a device the catalog stays in acquireDevice and keeps the name. News of a device of
    // that name becoming active makes it ask again.
    if (device != nullptr)
        post(new evUICUtilSDReceiveDevice(device));
}

void CUIStorageDeviceCatalog::onDeviceActivated(SDDI::ILogicDevice* device)
{
    post(new evUICUtilDeviceActivated(device));
}

void CUIStorageDeviceCatalog::onDevicePassivated(SDDI::ILogicDevice* device)
{
    post(new evUICUtilDevicePassivated(device));
}

void CUIStorageDeviceCatalog::doInitialize()
{
    if (m_deviceMGR != nullptr && !m_notificationRegistered)
    {
        // Set before registering; it keeps a repeated initialisation from registering twice and
        // tells the destructor whether there is something to undo.
        m_notificationRegistered = true;
        m_notificationCB->expectAnswer();
        m_deviceMGR->registerNotificationCB(m_notificationCB);
    }
    m_device = nullptr;
}

void CUIStorageDeviceCatalog::doDeInitialize()
{
    // Needs m_device, which is cleared at the end. The destructor then finds it null and does not
    // unregister the observer again.
    if (m_device != nullptr)
        m_device->unregisterObserver(client());
    if (m_deviceMGR != nullptr && m_notificationRegistered)
    {
        m_notificationRegistered = false;
        m_notificationCB->expectAnswer();
        m_deviceMGR->unregisterNotificationCB(m_notificationCB);
    }
    releaseItemModels();
    m_listing.clear();
    m_selectedIndex = -1;
    setCurrentFolder(CFolderHandle());
    m_currentFolder = CFolderHandle();
    m_parentFolder = CFolderHandle();
    m_rootFolder = CFolderHandle();
    m_hasDeviceName = false;
    m_deviceName.clear();
    m_device = nullptr;
}

// Lets go of the current device and asks the manager for the named one. The device comes later as
// an event; until then m_device is null and news of the old device no longer matches.
void CUIStorageDeviceCatalog::doAcquire(const std::string& deviceName,
                                        const PARI::CParameterPtr& key, bool notify)
{
    if (m_device != nullptr)
        m_device->unregisterObserver(client());
    m_device = nullptr;
    m_rootFolder = CFolderHandle();
    setCurrentFolder(CFolderHandle());
    m_selectedIndex = -1;
    // The key cannot be used yet: it waits until the root folder of the new device arrives in
    // rootFolderReceived().
    m_pendingKey = key;
    m_pendingNotify = notify;
    m_hasDeviceName = false;
    m_deviceName.clear();
    invalidateFreeSpace();
    if (m_deviceMGR != nullptr && !deviceName.empty())
    {
        // The name is kept even if the manager finds no device, so that a later activation can be
        // recognised by it.
        m_deviceName = deviceName;
        m_hasDeviceName = true;
        m_notificationCB->expectAnswer();
        m_deviceMGR->getDeviceByName(m_deviceName.c_str(), m_notificationCB);
    }
    notifyDeviceStates();
}

void CUIStorageDeviceCatalog::takeDevice(SDDI::ILogicDevice* device)
{
    TCSI_ASSERT(device != nullptr);
    m_device = device;
    m_device->registerObserver(client());
    invalidateFreeSpace();
}

void CUIStorageDeviceCatalog::openCatalog()
{
    if (m_device != nullptr)
        m_device->openCatalog(client());
}

void CUIStorageDeviceCatalog::deviceActivated()
{
    invalidateFreeSpace();
    openCatalog();
}

// Drops the content but keeps m_device and its observer registration. The passivated state needs
// the pointer to recognise the same device when it becomes active again.
void CUIStorageDeviceCatalog::devicePassivated()
{
    m_rootFolder = CFolderHandle();
    setCurrentFolder(CFolderHandle());
    m_selectedIndex = -1;
    invalidateFreeSpace();
}

void CUIStorageDeviceCatalog::catalogChanged(const CFolderHandle& folder, bool rebuild)
{
    m_currentFolder = listedAfterChange(folder);
    // A folder without a parent is the root, so the stored root is renewed as well. A change in a
    // subfolder leaves it as it was.
    if (!folder.isNull() && folder->getParentFolder() == nullptr)
        m_rootFolder = folder;
    if (rebuild)
    {
        refreshListing();
        invalidateFreeSpace();
    }
}

// Picks the folder to list after a change. Say folder A is listed and its parent is told as
// changed: if the parent still holds a folder A, that one is listed; if A is gone, the parent is.
// The parent is matched by object, not by name, and any other folder told is returned as it is.
CUIStorageDeviceCatalog::CFolderHandle
CUIStorageDeviceCatalog::listedAfterChange(const CFolderHandle& folder) const
{
    // The device tells a change of a folder (a rename, say) with the folder that holds it. The
    // catalog keeps listing its folder, as that parent now holds it, and goes up only when it is
    // gone: a rename then lists the renamed folder whichever of the device's news and the
    // renamer's own comes first.
    if (folder.isNull() || m_currentFolder.isNull() ||
        m_currentFolder->getParentFolder() != folder.get())
        return folder;
    PCC::CCatalogNode* listed = folder->findChild(m_currentFolder->getName());
    // An entry may have the name of the folder listed; the test also makes the cast below valid,
    // as what is not an entry is a folder.
    if (listed == nullptr || listed->isEntry())
        return folder;
    return CFolderHandle(static_cast<PCC::CCatalogFolder*>(listed));
}

// Shows the device's root and uses up the key of the acquisition. Without a key the root is shown;
// an index key selects by position in the root; any other key is looked up, with the root shown if
// nothing is found.
void CUIStorageDeviceCatalog::rootFolderReceived(const CFolderHandle& folder)
{
    m_rootFolder = folder;
    if (m_pendingKey.isNull())
    {
        setCurrentFolder(m_rootFolder);
    }
    else
    {
        // hasValue() comes first, so the id is read, and the value fetched further down, only when
        // the key has one.
        const bool indexKey = PARI::CParameter::hasValue(m_pendingKey, PARI::TEMP, true) &&
                              m_pendingKey->getId() == PARI::TAV_CATALOG_NODE_INDEX;
        if (!indexKey)
        {
            if (selectEntryByKey(m_pendingKey, m_pendingNotify).isNull())
                setCurrentFolder(m_rootFolder);
        }
        else
        {
            setCurrentFolder(m_rootFolder);
            const PARI::CVariant* value = m_pendingKey->getValue(PARI::TEMP, true);
            // The key counts from 1 and the selection from 0: a key of 1 selects value 0, a key of
            // 5 value 4. The root is made current first, as the index refers to its listing.
            setValue(static_cast<float>(value->getLong() - 1));
        }
        // The key serves once. When the device becomes active again later, its root is shown
        // without repeating the selection.
        m_pendingKey = PARI::CParameterPtr();
        m_pendingNotify = false;
    }
    // A device without a root folder is treated as passive. The event carries m_device, so it
    // passes the comparison in activated and leads to passivated.
    if (m_rootFolder.isNull())
        post(new evUICUtilDevicePassivated(m_device));
}

// For an operation that was started and failed: the owner is told and the text goes to the
// exception manager, if there is one. refuse() and abandonRunning() only trace and tell the owner.
void CUIStorageDeviceCatalog::reportError(const char* text)
{
    if (m_catalogCB != nullptr)
        m_catalogCB->onCatalogError();
    if (EXMI::IExmMGR* manager = EXMI::IExmMGR::getInstance())
        manager->throwException(new EXMI::CTAV_DataError(text, EXMI::eSeverityError));
}

void CUIStorageDeviceCatalog::reportSuccess()
{
    if (m_catalogCB != nullptr)
        m_catalogCB->onCatalogSuccess();
}

// Leaves the state and any running operation alone, so the owner may get this error while an
// earlier request of its own is still under way.
void CUIStorageDeviceCatalog::refuse(const char* request)
{
    traceWarning(std::string("catalog of device '") + m_deviceName + "': request '" + request +
                 "' refused in state " + getCurrentStateName());
    if (m_catalogCB != nullptr)
        m_catalogCB->onCatalogError();
}

// Tells the owner once that its work has ended, however much was pending. With three opens
// outstanding there is one warning and one error. When nothing was running it stays silent, so an
// idle catalog can change device without a false error.
void CUIStorageDeviceCatalog::abandonRunning()
{
    if (m_operation == nullptr && m_pendingOpens == 0)
        return;
    traceWarning(std::string("catalog of device '") + m_deviceName + "': '" +
                 (m_operation != nullptr ? m_operation : "open entry") + "' abandoned");
    m_operation = nullptr;
    // Readers and writers that still arrive now find the count at 0 and are dropped. The counts of
    // self-posted steps are left alone, because those events are still in the queue.
    m_pendingOpens = 0;
    if (m_catalogCB != nullptr)
        m_catalogCB->onCatalogError();
}

void CUIStorageDeviceCatalog::deleteFirstListed()
{
    if (m_listing.empty())
    {
        // Posted rather than handled directly, because this also runs as the entry action of
        // deleteAllEntries; the transition to idleCatalog follows once that state has been
        // entered.
        post(new evUICUtilFinished());
        return;
    }
    // A copy of the name, because taking the node out of the listing may drop the last handle to
    // it, while the name is still needed for the request.
    const std::string name = m_listing.front()->getName();
    removeFromListing(name.c_str());
    m_device->deleteEntry(name.c_str(), m_currentFolder, client());
}

// Sends one change and returns; the change the device then tells calls it again. Folders and
// entries without a thumbnail value are passed over, so an emptied entry is not taken twice and
// the loop comes to its end.
void CUIStorageDeviceCatalog::emptyNextThumbnail()
{
    CCheckCatalogNodeType check;
    for (const CNodeHandle& node : m_listing)
    {
        const CEntryHandle entry = check.asEntry(node);
        if (entry.isNull())
            continue;
        if (PARI::CParameter::hasValue(entry->getProperty(PARI::TAV_THUMBNAIL), PARI::TEMP, true))
        {
            SDDI::CNodePropertySetHandle changes(new SDDI::CNodePropertySet());
            // A parameter with an id but no value set: this is what empties the thumbnail.
            changes->addParameter(PARI::CParameterPtr(new PARI::CParameter(PARI::TAV_THUMBNAIL)));
            m_device->changeCatalogEntry(entry, changes, true, client());
            return;
        }
    }
    post(new evUICUtilFinished());
}

void CUIStorageDeviceCatalog::invalidateFreeSpace()
{
    // The model exists only from createThings() on, hence the test.
    if (m_freeSpaceModel)
        m_freeSpaceModel->invalidate();
}

void CUIStorageDeviceCatalog::notifyDeviceStates()
{
    for (CModelDeviceState* model : m_deviceStateModels)
        model->notifyObservers();
}

} // namespace UICUtil
