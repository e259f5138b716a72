// The blocking catalog against a scripted device that answers either at once on the caller's
// thread or later on a device thread of its own, as the storage device manager's thread does.
#include "parameters/PARI/CReadParamSet.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "persistence/SDDI/CDeviceCatalogReader.h"
#include "persistence/SDDI/CDeviceCatalogWriter.h"
#include "persistence/SDDI/CLogicDeviceList.h"
#include "persistence/SDDI/CNodePropertySet.h"
#include "persistence/SDDI/CSynchronousStorageDeviceCatalog.h"
#include "persistence/SDDI/IDeviceMGR.h"
#include "persistence/SDDI/IDeviceNotificationCB.h"
#include "persistence/SDDI/ILogicDevice.h"
#include "persistence/SDDI/ILogicDeviceClientCB.h"
#include "persistence/tests/PCCTestTools.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

namespace synccat
{

using SDDI::CEntryHandle;
using SDDI::CFolderHandle;

// Runs queued work on its own thread, one item after the other, like the "SDD" thread.
class CWorker
{
public:
    CWorker() : m_thread([this] { run(); }) {}
    // Work already queued still runs before the join returns, because run() leaves only on an
    // empty queue. Whatever that work touches must therefore outlive the worker.
    ~CWorker()
    {
        {
            // The flag is set under the lock so that it cannot fall between the thread's check of
            // the condition and its going to sleep; the wake-up would then be lost and the join
            // would hang.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    // May be called from any thread, also from work that is running on this one, since run() holds
    // no lock meanwhile.
    void post(std::function<void()> work)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_queue.push_back(std::move(work));
        }
        m_wake.notify_all();
    }
    std::thread::id id() const { return m_thread.get_id(); }

private:
    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;)
        {
            // The condition covers wake-ups without cause and also work posted before the thread
            // first got here, whose notification nobody heard.
            m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
            // Testing the queue and not m_stop makes the thread finish what is left: with stop set
            // and two items queued, both run and the third pass returns.
            if (m_queue.empty())
                return;
            // The item is taken out under the lock but run without it. Work that posts more work
            // would otherwise lock a mutex its own thread already holds.
            std::function<void()> work = std::move(m_queue.front());
            m_queue.pop_front();
            lock.unlock();
            work();
            lock.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_queue;
    bool m_stop = false;
    // Declared last because the thread starts in the constructor and uses the members above at
    // once; they have to be constructed by then.
    std::thread m_thread;
};

class CFakeReader : public SDDI::CDeviceCatalogReader
{
public:
    // The target is ignored; the tests need a reader that exists, not one that reads.
    bool readObject(SERI::ISerializable*) override { return true; }
};

class CFakeWriter : public SDDI::CDeviceCatalogWriter
{
public:
    // Accepts a null object too, which the storing test relies on.
    bool writeObject(SERI::ISerializable*) override { return true; }
};

// A device over an in-memory tree. Each request is logged and answered once, either at once
// or on the worker; scripted failures answer logicDeviceError.
class CScriptedDevice : public SDDI::ILogicDevice
{
public:
    // Without a worker m_worker stays empty, and answer() takes that as the sign to run requests
    // on the caller's thread.
    explicit CScriptedDevice(bool asynchronous) : m_root(pcctest::makeRoot("ROOT"))
    {
        if (asynchronous)
            m_worker = std::make_unique<CWorker>();
    }

    // The log text is built at once on the caller's thread, the change itself happens in the
    // answer. The lambda holds its own copies of both handles, so entry and changes stay alive
    // until the worker gets to them. Neither may be null. The answer is the very entry passed in,
    // changed in place.
    void changeCatalogEntry(const CEntryHandle& entry, const SDDI::CNodePropertySetHandle& changes,
                            bool discardData, SDDI::ILogicDeviceClientCB* callback) override
    {
        answer(
            "changeCatalogEntry " + entry->getName() + (discardData ? " discard" : ""),
            [=] {
                for (const PARI::CParameterHandle& parameter : changes->snapshot())
                    entry->setProperty(parameter);
                callback->logicDeviceReceiveEntry(entry);
            },
            callback);
    }
    // Answers through logicDeviceReceiveFolder, the same call that delivers the root after
    // openCatalog, so the receiver has to tell the two apart by itself.
    void changeCatalogFolder(const CFolderHandle& folder,
                             const SDDI::CNodePropertySetHandle& changes,
                             SDDI::ILogicDeviceClientCB* callback) override
    {
        answer(
            "changeCatalogFolder " + folder->getName(),
            [=] {
                for (const PARI::CParameterHandle& parameter : changes->snapshot())
                    folder->setProperty(parameter);
                callback->logicDeviceReceiveFolder(folder);
            },
            callback);
    }
    void createEntry(const char* name, const SDDI::CNodePropertySetHandle& properties,
                     const CFolderHandle& folder, SDDI::ILogicDeviceClientCB* callback) override
    {
        // The lambda would capture just the pointer, and the caller's characters may be gone by
        // the time the worker runs. The string is copied instead.
        const std::string copied(name);
        answer(
            "createEntry " + copied,
            [=] {
                PCC::IChildNodeFactory* factory = folder->getChildNodeFactory();
                // A null property set is allowed and means a plain entry; it must be tested here
                // because the other branch dereferences it.
                PCC::CCatalogNode* node =
                    properties.isNull() ? factory->createEntry(copied)
                                        : factory->createEntryWithProperties(copied, *properties);
                // The factory's result is typed as a plain node. Both branches ask for an entry,
                // which is what the downcast rests on.
                callback->logicDeviceReceiveEntry(
                    CEntryHandle(static_cast<PCC::CCatalogEntry*>(node)));
            },
            callback);
    }
    // Answers with an error in every case and leaves the tree alone, as deleteFolder does.
    void createFolder(const char* name, const CFolderHandle&,
                      SDDI::ILogicDeviceClientCB* callback) override
    {
        answer(
            std::string("createFolder ") + name, [=] { callback->logicDeviceError(); }, callback);
    }
    // The log line names the folder as well, as in "deleteEntry F1/b", so that a test can make the
    // deletion of one particular entry fail. A name the factory cannot delete is answered with an
    // error.
    void deleteEntry(const char* name, const CFolderHandle& folder,
                     SDDI::ILogicDeviceClientCB* callback) override
    {
        const std::string copied(name);
        answer(
            "deleteEntry " + folder->getName() + "/" + copied,
            [=] {
                if (folder->getChildNodeFactory()->deleteEntry(copied))
                    callback->logicDeviceSuccess();
                else
                    callback->logicDeviceError();
            },
            callback);
    }
    void deleteFolder(const char* name, const CFolderHandle&,
                      SDDI::ILogicDeviceClientCB* callback) override
    {
        answer(
            std::string("deleteFolder ") + name, [=] { callback->logicDeviceError(); }, callback);
    }
    float getFreeSpace() override { return 1.0e6F; }
    const std::string& getName() const override { return m_name; }
    float getTotalSpace() override { return 2.0e6F; }
    void makeUniqueName(const CFolderHandle&, SDDI::ILogicDeviceClientCB* callback) override
    {
        answer(
            "makeUniqueName", [=] { callback->logicDeviceReceiveEntryName("unique"); }, callback);
    }
    void openCatalog(SDDI::ILogicDeviceClientCB* callback) override
    {
        answer(
            "openCatalog", [this, callback] { callback->logicDeviceReceiveFolder(m_root); },
            callback);
    }
    // The filter is not applied: the full root comes back and the log shows how many parameters
    // arrived. The size is read before the work is queued, so the lambda does not hold on to the
    // caller's filter.
    void openCatalogPF(PARI::IParameterSet* filter, SDDI::ILogicDeviceClientCB* callback) override
    {
        answer(
            "openCatalogPF " + std::to_string(filter->size()),
            [this, callback] { callback->logicDeviceReceiveFolder(m_root); }, callback);
    }
    void openReader(const CEntryHandle& entry, SDDI::ILogicDeviceClientCB* callback) override
    {
        answer(
            "openReader " + entry->getName(),
            [=] { callback->logicDeviceReceiveReader(SDDI::CReaderHandle(new CFakeReader)); },
            callback);
    }
    void openWriter(const CEntryHandle& entry, SDDI::ILogicDeviceClientCB* callback) override
    {
        answer(
            "openWriter " + entry->getName(),
            [=] { callback->logicDeviceReceiveWriter(SDDI::CWriterHandle(new CFakeWriter)); },
            callback);
    }
    // Observer calls bypass answer(): they succeed at once on the caller's thread, leave no log
    // line and cannot be made to fail.
    void registerObserver(SDDI::ILogicDeviceClientCB* callback) override
    {
        callback->logicDeviceSuccess();
    }
    void unregisterObserver(SDDI::ILogicDeviceClientCB* callback) override
    {
        callback->logicDeviceSuccess();
    }

    std::vector<std::string> takeLog()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Hands the lines over and leaves the log empty, so a second call shows just what came in
        // between.
        return std::exchange(m_log, {});
    }
    // Requests whose log line begins with one of these are answered with an error.
    void failOn(const std::string& request)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_failing.insert(request);
    }

    // Public so that tests can build and inspect the tree directly, without requests that would
    // show in the log.
    CFolderHandle m_root;
    std::string m_name = "MyDesign";
    // The threads on which answers were given, which tells whether the worker or the caller did
    // the job.
    std::set<std::thread::id> answeredOn;

private:
    // Common path of the logged requests: write the log line, decide on success or failure, then
    // run the answer here or post it. The callback is kept as a raw pointer and must live until it
    // has been answered; a caller that waits for the answer ensures that.
    void answer(const std::string& request, std::function<void()> work,
                SDDI::ILogicDeviceClientCB* callback)
    {
        // Decided when the request is made and copied into the answer, so a later failOn does not
        // alter a request already queued.
        bool fail = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_log.push_back(request);
            // Matches the beginning of the line: "openReader" fails "openReader a" and every other
            // reader, while "deleteEntry F1/b" picks one entry. "openCatalog" would catch
            // "openCatalogPF 1" as well.
            for (const std::string& failing : m_failing)
                fail = fail || request.rfind(failing, 0) == 0;
        }
        auto run = [this, fail, work = std::move(work), callback] {
            {
                // The lock ends before the callback is called. A callback that made the next
                // request on the same thread would otherwise block in answer() on this mutex.
                std::lock_guard<std::mutex> lock(m_mutex);
                answeredOn.insert(std::this_thread::get_id());
            }
            // A scripted failure drops the work altogether, so the tree stays as it was.
            if (fail)
                callback->logicDeviceError();
            else
                work();
        };
        // Without a worker the callback has been called before the request returns, so the caller
        // must be ready for the answer before it sends the request.
        if (m_worker)
            m_worker->post(std::move(run));
        else
            run();
    }

    std::mutex m_mutex;
    std::vector<std::string> m_log;
    std::set<std::string> m_failing;
    // Declared last and so destroyed first: its destructor runs the remaining answers and joins
    // the thread while the mutex, the log and the tree still exist.
    std::unique_ptr<CWorker> m_worker;
};

// Knows one device and answers look-ups on a thread of its own.
class CFakeDeviceMGR : public SDDI::IDeviceMGR
{
public:
    explicit CFakeDeviceMGR(CScriptedDevice* device) : m_device(device) {}
    unsigned getPriority() const override { return 22; }
    // The name is compared at once, but the answer goes through this manager's own worker, even
    // when the device itself answers on the caller's thread. An unknown name is answered with a
    // null device rather than with silence, which would leave a waiting caller stuck.
    void getDeviceByName(const char* name, SDDI::IDeviceNotificationCB* callback) override
    {
        SDDI::ILogicDevice* found = m_device->getName() == name ? m_device : nullptr;
        m_worker.post([=] { callback->deviceNotificationReceiveDevice(found); });
    }
    void getKnownDevices(SDDI::IDeviceNotificationCB*) override {}
    void registerDevice(SDDI::ILogicDeviceProvider*) override {}
    void registerNotificationCB(SDDI::IDeviceNotificationCB*) override {}
    void unregisterDevice(SDDI::ILogicDeviceProvider*) override {}
    void unregisterNotificationCB(SDDI::IDeviceNotificationCB*) override {}

private:
    CScriptedDevice* m_device;
    CWorker m_worker;
};

} // namespace synccat

using SDDI::CEntryHandle;
using SDDI::CFolderHandle;
using SDDI::CSynchronousStorageDeviceCatalog;
using synccat::CScriptedDevice;

// The parameter says whether the device answers on its own thread (true) or on the caller's
// (false). Each test runs both ways and has to see the same results.
class SynchronousCatalog : public ::testing::TestWithParam<bool>
{
protected:
    SynchronousCatalog() : device(GetParam())
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        OSSWin32::COSServiceMGR::installDefault();
        SDDI::IDeviceMGR::setInstance(new synccat::CFakeDeviceMGR(&device));
        // ROOT: a, F1 { b, F2 { c } }, d
        pcctest::addEntry(device.m_root, "a");
        folder1 = pcctest::addFolder(device.m_root, "F1");
        pcctest::addEntry(folder1, "b");
        folder2 = pcctest::addFolder(folder1, "F2");
        pcctest::addEntry(folder2, "c");
        pcctest::addEntry(device.m_root, "d");
    }
    // The body of the destructor runs before the members go, so the manager is removed while the
    // device it points to still exists.
    ~SynchronousCatalog() override { SDDI::IDeviceMGR::deleteInstance(); }

    static PARI::CParameterPtr nameParameter(const std::string& name)
    {
        return pcctest::makeString(PARI::TAV_CATALOG_NODE_NAME, name);
    }
    // Lists entries and folders alike, in the order the folder returns them; the expectations
    // depend on that order.
    std::vector<std::string> childNames(const CFolderHandle& folder)
    {
        std::vector<PCC::CCatalogNodeHandle> children;
        folder->getSortedChildren(-1, true, children);
        std::vector<std::string> names;
        for (const PCC::CCatalogNodeHandle& child : children)
            names.push_back(child->getName());
        return names;
    }

    CScriptedDevice device;
    CFolderHandle folder1;
    CFolderHandle folder2;
};

TEST_P(SynchronousCatalog, OpensTheNamedDeviceAndItsRoot)
{
    CSynchronousStorageDeviceCatalog catalog("MyDesign");
    EXPECT_EQ(&device, catalog.getDevice());
    // The same object, not a copy: tests change the tree through either handle and see it through
    // the other.
    EXPECT_EQ(device.m_root.get(), catalog.getRootFolder().get());
    EXPECT_EQ((std::vector<std::string>{"openCatalog"}), device.takeLog());
    // An asynchronous device must not have answered on this thread, so the count is 0; the other
    // kind answers inside the call, which gives 1. The id is recorded before the callback, so it
    // is there once the constructor has returned.
    EXPECT_EQ(GetParam() ? 0u : 1u, device.answeredOn.count(std::this_thread::get_id()));
}

TEST_P(SynchronousCatalog, AnUnknownDeviceGivesAnUnusableCatalogThatNeverWaits)
{
    // The calls below get the device's real root, which holds four entries. Results of 0 and null
    // thus come from the unusable catalog and not from an empty folder.
    CSynchronousStorageDeviceCatalog catalog("NoSuchDevice");
    EXPECT_TRUE(device.takeLog().empty()) << "no openCatalog";
    EXPECT_TRUE(catalog.getRootFolder().isNull());
    EXPECT_EQ(0, catalog.countEntries(device.m_root, true));
    EXPECT_TRUE(catalog.findEntryByProperty(device.m_root, nameParameter("a")).isNull());
    EXPECT_TRUE(catalog
                    .openReader(CEntryHandle(
                        static_cast<PCC::CCatalogEntry*>(device.m_root->findChild("a"))))
                    .isNull());
    catalog.deleteEntries(device.m_root, true);
    EXPECT_TRUE(device.takeLog().empty());
}

TEST_P(SynchronousCatalog, ACatalogThatFailsToOpenIsUnusable)
{
    device.failOn("openCatalog");
    CSynchronousStorageDeviceCatalog catalog("MyDesign");
    // The look-up worked and just the opening failed, so the device stays known while the root is
    // empty.
    EXPECT_EQ(&device, catalog.getDevice());
    EXPECT_TRUE(catalog.getRootFolder().isNull());
    EXPECT_EQ(0, catalog.countEntries(device.m_root, false));
    EXPECT_TRUE(catalog.createEntry(device.m_root, "x", SDDI::CNodePropertySetHandle()).isNull());
    // One line: createEntry was turned down inside the catalog and did not reach the device.
    EXPECT_EQ((std::vector<std::string>{"openCatalog"}), device.takeLog());
}

TEST_P(SynchronousCatalog, FilteredCatalogOpensWithTheFilter)
{
    PARI::CReadParamSet filter;
    filter.addParameter(pcctest::makeBool(PARI::TAV_CATALOG_IS_READ_ONLY, true));
    CSynchronousStorageDeviceCatalog catalog("MyDesign", &filter);
    EXPECT_FALSE(catalog.getRootFolder().isNull());
    // The 1 is the number of parameters in the filter. A plain openCatalog line would mean that
    // the filter was dropped.
    EXPECT_EQ((std::vector<std::string>{"openCatalogPF 1"}), device.takeLog());
}

TEST_P(SynchronousCatalog, CountsEntriesOfAFolderOrOfItsSubtreeButNeverFolders)
{
    CSynchronousStorageDeviceCatalog catalog("MyDesign");
    CFolderHandle root = catalog.getRootFolder();
    // Directly in ROOT lie a and d; the subtree adds b and c, which makes 4. F1 and F2 are not
    // counted, and a null folder counts as 0.
    EXPECT_EQ(2, catalog.countEntries(root, false));
    EXPECT_EQ(4, catalog.countEntries(root, true));
    EXPECT_EQ(1, catalog.countEntries(folder1, false));
    EXPECT_EQ(0, catalog.countEntries(CFolderHandle(), true));
}

TEST_P(SynchronousCatalog, FindsEntriesByPropertyOrCriteriaAndFoldersByProperty)
{
    CSynchronousStorageDeviceCatalog catalog("MyDesign");
    CFolderHandle root = catalog.getRootFolder();
    CEntryHandle c = catalog.findEntryByProperty(root, nameParameter("c"));
    ASSERT_FALSE(c.isNull());
    // The entry lies two folders down, so the search covers the whole subtree and not just the
    // start folder.
    EXPECT_EQ(folder2.get(), c->getParent().get());
    EXPECT_TRUE(catalog.findEntryByProperty(root, PARI::CParameterPtr()).isNull());
    EXPECT_TRUE(catalog.findEntryByProperty(root, nameParameter("F1")).isNull())
        << "folders are no entries";

    PARI::CReadParamSet criteria;
    // Empty criteria match nothing, although one might expect them to match everything; a null
    // pointer behaves the same.
    EXPECT_TRUE(catalog.findEntry(root, &criteria).isNull());
    EXPECT_TRUE(catalog.findEntry(root, nullptr).isNull());
    criteria.addParameter(nameParameter("b"));
    EXPECT_EQ("b", catalog.findEntry(root, &criteria)->getName());

    const PARI::CParameterPtr marked = pcctest::makeLong(PARI::TAV_FEATURE_LONG_VALUE, 7);
    EXPECT_TRUE(catalog.findFolderByProperty(root, marked).isNull());
    root->setProperty(marked);
    EXPECT_EQ(root.get(), catalog.findFolderByProperty(root, marked).get())
        << "the start folder itself";
    // ROOT keeps the property but with the value 0, so the next search shows that the value is
    // compared and not just the presence of the id.
    root->setProperty(pcctest::makeLong(PARI::TAV_FEATURE_LONG_VALUE, 0));
    folder2->setProperty(marked);
    EXPECT_EQ(folder2.get(), catalog.findFolderByProperty(root, marked).get());
    // F2 and F3 both carry the value 7 now, and F3 comes second in F1. A search that stopped at
    // its first hit would return F2 and break this rule.
    CFolderHandle later = pcctest::addFolder(folder1, "F3");
    later->setProperty(marked);
    EXPECT_EQ(later.get(), catalog.findFolderByProperty(root, marked).get())
        << "the later sibling wins";
    // F2 and F3 both have this id, yet a target without a value matches neither.
    EXPECT_TRUE(catalog
                    .findFolderByProperty(root, PARI::CParameterPtr(new PARI::CParameter(
                                                    PARI::TAV_FEATURE_LONG_VALUE)))
                    .isNull())
        << "a target without a value";
    // The single line is the openCatalog of the constructor.
    EXPECT_TRUE(device.takeLog().size() == 1) << "finding sends nothing";
}

TEST_P(SynchronousCatalog, StoresAnObjectUnderANameAsTheSewingControllerDoes)
{
    // Declared outside the block so that it is still held after the catalog has been destroyed.
    CEntryHandle written;
    {
        CSynchronousStorageDeviceCatalog catalog("MyDesign");
        CFolderHandle root = catalog.getRootFolder();
        CEntryHandle old = catalog.findEntryByProperty(root, nameParameter("a"));
        ASSERT_FALSE(old.isNull());
        catalog.deleteEntry(old);

        SDDI::CNodePropertySetHandle properties(new SDDI::CNodePropertySet);
        properties->addParameter(pcctest::makeBool(PARI::TAV_CATALOG_IS_READ_ONLY, true));
        // The properties are applied as part of creating the entry, so it is read-only from the
        // start. This device gives out a writer for it all the same.
        written = catalog.createEntry(root, "a", properties);
        ASSERT_FALSE(written.isNull());
        EXPECT_TRUE(written->isReadOnly());
        SDDI::CWriterHandle writer = catalog.openWriter(written);
        ASSERT_FALSE(writer.isNull());
        EXPECT_TRUE(writer->writeObject(nullptr));
        EXPECT_FALSE(catalog.openReader(written).isNull());
        // A null entry has to be caught in the catalog, since the device reads the entry's name
        // straight away. The log below proves it: these three calls leave no line.
        EXPECT_TRUE(catalog.openReader(CEntryHandle()).isNull());
        EXPECT_TRUE(catalog.openWriter(CEntryHandle()).isNull());
        EXPECT_TRUE(catalog.changeEntry(CEntryHandle(), properties, false).isNull());
    }
    EXPECT_EQ((std::vector<std::string>{"openCatalog", "deleteEntry ROOT/a", "createEntry a",
                                        "openWriter a", "openReader a"}),
              device.takeLog());
    EXPECT_EQ("a", written->getName()) << "a result outlives the catalog";
    // ROOT began as a, F1, d. Deleting a and creating it anew puts it at the end.
    EXPECT_EQ((std::vector<std::string>{"F1", "d", "a"}), childNames(device.m_root));
}

TEST_P(SynchronousCatalog, AnErrorAnswerGivesAnEmptyResult)
{
    CSynchronousStorageDeviceCatalog catalog("MyDesign");
    CEntryHandle a = catalog.findEntryByProperty(catalog.getRootFolder(), nameParameter("a"));
    // A successful request comes first on purpose: it leaves a reader behind that the failing
    // request must not return again.
    EXPECT_FALSE(catalog.openReader(a).isNull());
    device.failOn("openReader");
    device.failOn("createEntry");
    EXPECT_TRUE(catalog.openReader(a).isNull()) << "the last request's result is forgotten";
    EXPECT_TRUE(
        catalog.createEntry(catalog.getRootFolder(), "x", SDDI::CNodePropertySetHandle()).isNull());
}

TEST_P(SynchronousCatalog, ChangesEntriesAndFoldersAndReturnsTheDevicesAnswer)
{
    CSynchronousStorageDeviceCatalog catalog("MyDesign");
    CFolderHandle root = catalog.getRootFolder();
    SDDI::CNodePropertySetHandle changes(new SDDI::CNodePropertySet);
    changes->addParameter(pcctest::makeLong(PARI::TAV_CATALOG_NODE_INDEX, 5));

    CEntryHandle d = catalog.findEntryByProperty(root, nameParameter("d"));
    // The true shows up as " discard" in the log line; the scripted device has no data to discard.
    CEntryHandle changed = catalog.changeEntry(d, changes, true);
    EXPECT_EQ(d.get(), changed.get());
    EXPECT_TRUE(d->hasProperty(PARI::TAV_CATALOG_NODE_INDEX));

    // The change arrives by the same callback as the root did. Were it taken for a new root,
    // getRootFolder would return F1 from here on.
    CFolderHandle folder = catalog.changeFolder(folder1, changes);
    EXPECT_EQ(folder1.get(), folder.get()) << "a later folder answer is a result, not the root";
    EXPECT_EQ(root.get(), catalog.getRootFolder().get());
    EXPECT_TRUE(catalog.changeFolder(CFolderHandle(), changes).isNull());
    EXPECT_EQ((std::vector<std::string>{"openCatalog", "changeCatalogEntry d discard",
                                        "changeCatalogFolder F1"}),
              device.takeLog());
}

TEST_P(SynchronousCatalog, DeletesTheEntriesOfAFolderOrOfItsSubtreeAndLeavesFolders)
{
    CSynchronousStorageDeviceCatalog catalog("MyDesign");
    CFolderHandle root = catalog.getRootFolder();
    // Without the subtree a and d go, while F1 stays with its contents.
    catalog.deleteEntries(root, false);
    EXPECT_EQ((std::vector<std::string>{"F1"}), childNames(root));
    // ROOT gives 0 and F2 still has c, which makes 1.
    EXPECT_EQ(1, catalog.countEntries(root, false) + catalog.countEntries(folder2, false));

    // Added to the tree directly, so no request is logged; the catalog finds it because it works
    // on the same tree.
    pcctest::addEntry(root, "e");
    // The full line is given so that b alone fails and c in the folder below is still deleted.
    device.failOn("deleteEntry F1/b");
    // Throws away the lines of openCatalog and of the first two deletions.
    device.takeLog();
    catalog.deleteEntries(root, true);
    // The subtree of F1 is finished before e, which was added to ROOT after that folder. The
    // refused b does not keep c and e from being tried.
    EXPECT_EQ(
        (std::vector<std::string>{"deleteEntry F1/b", "deleteEntry F2/c", "deleteEntry ROOT/e"}),
        device.takeLog())
        << "a failure stops nothing";
    EXPECT_EQ((std::vector<std::string>{"F1"}), childNames(root));
    // The refused entry is still in its folder, and F2 remains although it is empty now.
    EXPECT_EQ((std::vector<std::string>{"b", "F2"}), childNames(folder1));
    EXPECT_TRUE(childNames(folder2).empty());
}

INSTANTIATE_TEST_SUITE_P(Answering, SynchronousCatalog, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // The text becomes part of the test name, where GoogleTest accepts
                             // letters, digits and underscores but no spaces.
                             return std::string(info.param ? "OnTheDeviceThread"
                                                           : "AtOnceOnTheCallersThread");
                         });

TEST(SynchronousCatalogWithoutManager, StaysWithoutDeviceAndRoot)
{
    OSSWin32::COSServiceMGR::installDefault();
    // The other tests delete their manager in the fixture's destructor. Should one be left over,
    // the test stops here, because the checks below would then prove nothing.
    ASSERT_EQ(nullptr, SDDI::IDeviceMGR::getInstance());
    CSynchronousStorageDeviceCatalog catalog("MyDesign");
    EXPECT_EQ(nullptr, catalog.getDevice());
    EXPECT_TRUE(catalog.getRootFolder().isNull());
}

TEST(SynchronousCatalogWithoutManager, AGivenDeviceAndRootAreUsedAsTheyAre)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    OSSWin32::COSServiceMGR::installDefault();
    // Answers on the caller's thread and needs no worker. No device manager is set up either,
    // since this constructor is given its device and has nothing to look up.
    CScriptedDevice device(false);
    pcctest::addEntry(device.m_root, "a");
    CSynchronousStorageDeviceCatalog catalog(&device, device.m_root);
    EXPECT_EQ(1, catalog.countEntries(device.m_root, true));
    // The given root is taken as it is, with no openCatalog sent for it.
    EXPECT_TRUE(device.takeLog().empty());
    // The pattern expects the file name, some line number and the text of the failed condition.
    // The number is left open so that edits to that source do not break the test.
    EXPECT_DEATH(CSynchronousStorageDeviceCatalog(nullptr, device.m_root),
                 "CSynchronousStorageDeviceCatalog\\.cpp:[0-9]+\\) device != nullptr");
}
