// Helpers of the storage-device catalog's tests: a logic device whose answers each test gives
// (the requests it got are logged, their callbacks kept until answered), a device manager that
// hands it out by name, an owner callback that logs what the catalog tells it, and a fixture
// with a catalog on a window thread in virtual time, acquired on "MyDesign" over a small tree:
//
//     MyDesign: a.exp  F/ (c.exp  G/ (d.exp))  b.exp
#pragma once

#include "runtime/tests/MSGITestSupport.h"

#include "parameters/PARI/EParameterId.h"
#include "persistence/PCC/CCatalogEntry.h"
#include "persistence/PCC/CCatalogFolder.h"
#include "persistence/SDDI/CDeviceCatalogReader.h"
#include "persistence/SDDI/CDeviceCatalogWriter.h"
#include "persistence/SDDI/CLogicDeviceList.h"
#include "persistence/SDDI/CNodePropertySet.h"
#include "persistence/SDDI/IDeviceMGR.h"
#include "persistence/SDDI/IDeviceNotificationCB.h"
#include "persistence/SDDI/ILogicDevice.h"
#include "persistence/SDDI/ILogicDeviceClientCB.h"
#include "persistence/tests/PCCTestTools.h"
#include "serialisation/tests/EXMRecordingManager.h"
#include "ui_utilities/UICI/CUIConfirmation.h"
#include "ui_utilities/UICUtil/CUIStorageDeviceCatalog.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace catalogtest
{

using UICUtil::CUIStorageDeviceCatalog;

// A line log shared by threads.
class CLog
{
public:
    // Window thread and test thread may both write here. The lock keeps their lines whole, and the
    // order is that in which the lock was won.
    void add(const std::string& line)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(line);
    }
    // Swapping with an empty vector both returns the lines and clears the log, so a test sees just
    // what came since its last take. After add("x"), the first take gives {"x"} and a second gives
    // {}.
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::string> lines;
        lines.swap(m_lines);
        return lines;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

class CReader : public SDDI::CDeviceCatalogReader
{
public:
    // Reports success and leaves the object as it was, so code under test can go through a read
    // without any stored data.
    bool readObject(SERI::ISerializable*) override { return true; }
};

class CWriter : public SDDI::CDeviceCatalogWriter
{
public:
    bool writeObject(SERI::ISerializable*) override { return true; }
};

// Requests are logged as "openReader a.exp"; their callbacks wait in order for the test's
// answer. Observer registrations are answered at once; openCatalog too while autoCatalog is
// set. Deletions of a job other than an observer (the recursive delete, which waits on the
// window thread) are answered at once with success.
class CFakeDevice : public SDDI::ILogicDevice
{
public:
    // The log is kept by reference and must outlive the device.
    CFakeDevice(std::string name, CLog& log) : m_name(std::move(name)), m_log(log) {}

    // What openCatalog answers with while autoCatalog is set, so it has to be assigned before a
    // catalog acquires the device.
    SDDI::CFolderHandle root;
    // Set it to false to hold openCatalog back like the other requests, for example to look at the
    // catalog while it still waits for its folder.
    bool autoCatalog = true;
    float freeSpace = 1000.0F;
    float capacity = 1000.0F;

    // The property changes are neither logged nor applied to the entry. A test that needs them in
    // the tree has to make them itself before it answers.
    void changeCatalogEntry(const SDDI::CEntryHandle& entry, const SDDI::CNodePropertySetHandle&,
                            bool discardData, SDDI::ILogicDeviceClientCB* callback) override
    {
        request("changeCatalogEntry " + entry->getName() + (discardData ? " discard" : ""),
                callback);
    }
    // Answered at once: the folder with the changes applied.
    void changeCatalogFolder(const SDDI::CFolderHandle& folder,
                             const SDDI::CNodePropertySetHandle& changes,
                             SDDI::ILogicDeviceClientCB* callback) override
    {
        std::string line = "changeCatalogFolder " + folder->getName();
        // Each change adds " id=value" to the line, so setting parameter 7 to 5 on folder F logs
        // "changeCatalogFolder F 7=5". The property is set in the same pass, before the callback
        // gets the folder.
        for (const PARI::CParameterHandle& parameter : changes->snapshot())
        {
            std::string value;
            parameter->getValue(PARI::TEMP, true)->toText(value);
            line += " " + std::to_string(parameter->getId()) + "=" + value;
            folder->setProperty(PARI::CParameterPtr(parameter));
        }
        // Logged before the callback runs, so requests that the callback makes in turn appear
        // after this line.
        m_log.add(line);
        callback->logicDeviceReceiveFolder(folder);
        // As the device automaton does after the provider answered: the news names the folder
        // that holds the changed one.
        if (tellsFolderChanges && folder->getParentFolder() != nullptr)
            changed(folder->getParent());
    }
    // Off by default: the caller then gets its answer but observers hear nothing. Even when on, a
    // change to the root sends no news, since the root has no parent to name.
    bool tellsFolderChanges = false;
    void createEntry(const char* name, const SDDI::CNodePropertySetHandle&,
                     const SDDI::CFolderHandle& folder,
                     SDDI::ILogicDeviceClientCB* callback) override
    {
        request("createEntry " + std::string(name) + " in " + folder->getName(), callback);
    }
    void createFolder(const char* name, const SDDI::CFolderHandle&,
                      SDDI::ILogicDeviceClientCB* callback) override
    {
        request("createFolder " + std::string(name), callback);
    }
    void deleteEntry(const char* name, const SDDI::CFolderHandle& folder,
                     SDDI::ILogicDeviceClientCB* callback) override
    {
        // The callback's address decides the path: a registered observer's deletion is queued for
        // the test, another caller's is carried out here. That caller blocks the window thread
        // while it waits, so a queued request would leave nobody to answer it.
        if (!isObserver(callback))
        {
            m_log.add("job deleteEntry " + std::string(name) + " in " + folder->getName());
            // The entry leaves the tree before success is reported, so the job finds it gone when
            // it continues. The queued path below leaves the tree alone; there the test changes it
            // if it wants to.
            folder->getChildNodeFactory()->deleteEntry(name);
            callback->logicDeviceSuccess();
            return;
        }
        request("deleteEntry " + std::string(name) + " in " + folder->getName(), callback);
    }
    void deleteFolder(const char* name, const SDDI::CFolderHandle&,
                      SDDI::ILogicDeviceClientCB* callback) override
    {
        // Queued whoever asks, unlike deleteEntry, and the folder stays in the tree.
        request("deleteFolder " + std::string(name), callback);
    }
    float getFreeSpace() override { return freeSpace; }
    const std::string& getName() const override { return m_name; }
    // Total space and capacity share one field, so a test cannot make them differ. Free space is
    // set separately and is not checked against it.
    float getTotalSpace() override { return capacity; }
    float getCapacity() override { return capacity; }
    void makeUniqueName(const SDDI::CFolderHandle& folder,
                        SDDI::ILogicDeviceClientCB* callback) override
    {
        request("makeUniqueName in " + folder->getName(), callback);
    }
    void openCatalog(SDDI::ILogicDeviceClientCB* callback) override
    {
        if (autoCatalog)
        {
            m_log.add("openCatalog");
            callback->logicDeviceReceiveFolder(root);
            return;
        }
        request("openCatalog", callback);
    }
    void openCatalogPF(PARI::IParameterSet*, SDDI::ILogicDeviceClientCB* callback) override
    {
        request("openCatalogPF", callback);
    }
    void openReader(const SDDI::CEntryHandle& entry, SDDI::ILogicDeviceClientCB* callback) override
    {
        request("openReader " + entry->getName(), callback);
    }
    void openWriter(const SDDI::CEntryHandle& entry, SDDI::ILogicDeviceClientCB* callback) override
    {
        request("openWriter " + entry->getName(), callback);
    }
    void registerObserver(SDDI::ILogicDeviceClientCB* callback) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // The inner block ends the lock before the callback is called. The mutex is not
            // recursive, so a callback that called back into the device under the lock would
            // deadlock.
            m_observers.push_back(callback);
        }
        callback->logicDeviceSuccess();
    }
    void unregisterObserver(SDDI::ILogicDeviceClientCB* callback) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Removes every registration of this callback, and success follows even if there was
            // none. Its unanswered requests stay in m_pending, so the callback must live until
            // they are answered.
            std::erase(m_observers, callback);
        }
        callback->logicDeviceSuccess();
    }

    // The oldest unanswered request's callback, taken; null when none waits.
    SDDI::ILogicDeviceClientCB* next()
    {
        // The lock covers just the removal. The caller invokes the callback after it is released,
        // so an answer may lead straight to a new request.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_pending.empty())
            return nullptr;
        SDDI::ILogicDeviceClientCB* callback = m_pending.front();
        m_pending.pop_front();
        return callback;
    }
    std::size_t pendingCount()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_pending.size();
    }
    // Answers the oldest request (from the calling thread, as the "SDD" thread would).
    void answer(const std::function<void(SDDI::ILogicDeviceClientCB&)>& fn)
    {
        SDDI::ILogicDeviceClientCB* callback = next();
        // On an empty queue the assertion fails the test and returns from this function, so fn is
        // never called with a null callback.
        ASSERT_NE(callback, nullptr) << "no request waits for an answer";
        fn(*callback);
    }
    void answerError()
    {
        answer([](SDDI::ILogicDeviceClientCB& cb) { cb.logicDeviceError(); });
    }
    // Every unanswered request fails, as a device answers the requests it drops.
    void answerAllWithError()
    {
        // The queue is read afresh on every round, so a request made from within a failing
        // callback is failed too. The loop ends once an error brings no new request.
        while (SDDI::ILogicDeviceClientCB* callback = next())
            callback->logicDeviceError();
    }
    // Tells the observers that the folder changed.
    void changed(const SDDI::CFolderHandle& folder)
    {
        std::vector<SDDI::ILogicDeviceClientCB*> observers;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Works on a copy so that an observer can register or unregister from inside its
            // notification without a deadlock or a broken iteration. Such a change takes effect
            // with the next call of changed.
            observers = m_observers;
        }
        for (SDDI::ILogicDeviceClientCB* observer : observers)
            observer->logicDeviceCatalogChanged(folder);
    }

private:
    bool isObserver(SDDI::ILogicDeviceClientCB* callback)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::find(m_observers.begin(), m_observers.end(), callback) != m_observers.end();
    }
    void request(const std::string& line, SDDI::ILogicDeviceClientCB* callback)
    {
        // The line is logged before the callback is queued, so once pendingCount has risen the
        // request's line is already in the log.
        m_log.add(line);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pending.push_back(callback);
    }

    std::string m_name;
    CLog& m_log;
    std::mutex m_mutex;
    // Oldest request at the front. The device does not own the callbacks; next() just hands the
    // pointer over.
    std::deque<SDDI::ILogicDeviceClientCB*> m_pending;
    std::vector<SDDI::ILogicDeviceClientCB*> m_observers;
};

// Hands out its devices by name at once and keeps the registered notification callbacks.
class CFakeDeviceMGR : public SDDI::IDeviceMGR
{
public:
    // Construction installs the object as the process-wide manager, so it must exist before a
    // catalog looks for a device. The fixture removes it again through deleteInstance.
    CFakeDeviceMGR(CLog& log) : m_log(log) { SDDI::IDeviceMGR::setInstance(this); }

    // Not owned. A device listed here has to stay alive as long as it can be asked for.
    std::vector<CFakeDevice*> devices;

    unsigned getPriority() const override { return 0; }
    void getDeviceByName(const char* name, SDDI::IDeviceNotificationCB* callback) override
    {
        m_log.add(std::string("getDeviceByName ") + name);
        // Stays null for an unknown name, and the callback is still called, which is how a test
        // plays a missing device. If two devices share a name, the later one in the list wins.
        SDDI::ILogicDevice* found = nullptr;
        for (CFakeDevice* device : devices)
        {
            if (device->getName() == name)
                found = device;
        }
        callback->deviceNotificationReceiveDevice(found);
    }
    // Always an empty list, whatever is in devices. A test brings up a device through activated,
    // or has it asked for by name.
    void getKnownDevices(SDDI::IDeviceNotificationCB* callback) override
    {
        callback->deviceNotificationReceiveKnownDevices(
            new SDDI::CLogicDeviceList(new SDDI::CLogicDeviceList::Sequence()));
    }
    void registerDevice(SDDI::ILogicDeviceProvider*) override {}
    void registerNotificationCB(SDDI::IDeviceNotificationCB* callback) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Registered first and given the known devices second, outside the lock, so the
            // callback may use the manager while it handles the list.
            m_callbacks.push_back(callback);
        }
        getKnownDevices(callback);
    }
    void unregisterDevice(SDDI::ILogicDeviceProvider*) override {}
    void unregisterNotificationCB(SDDI::IDeviceNotificationCB* callback) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            std::erase(m_callbacks, callback);
        }
        // The confirmation comes after the removal, so later news no longer goes to this callback.
        callback->deviceNotificationUnregistered();
    }

    // The news of a device, to every registered callback (from the calling thread).
    void activated(SDDI::ILogicDevice* device)
    {
        // Loops over a copy taken under the lock, so callbacks may register or unregister while
        // they are being told.
        for (SDDI::IDeviceNotificationCB* callback : callbacks())
            callback->deviceNotificationOnActivated(device);
    }
    void passivated(SDDI::ILogicDevice* device)
    {
        for (SDDI::IDeviceNotificationCB* callback : callbacks())
            callback->deviceNotificationOnPassivated(device);
    }
    std::size_t registeredCount() { return callbacks().size(); }

private:
    std::vector<SDDI::IDeviceNotificationCB*> callbacks()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_callbacks;
    }

    CLog& m_log;
    std::mutex m_mutex;
    std::vector<SDDI::IDeviceNotificationCB*> m_callbacks;
};

// Logs what the catalog tells its owner: "visit entry a.exp", "error", "success",
// "reader a.exp", "writer a.exp", "name x", "folder F".
class COwnerCB : public CUIStorageDeviceCatalog::ICatalogCB
{
public:
    explicit COwnerCB(CLog& log) : m_log(log) {}

    void visitEntry(const PCC::CCatalogEntryConstHandle& entry) override
    {
        m_log.add("visit entry " + entry->getName());
    }
    void visitFolder(const PCC::CCatalogFolderConstHandle& folder) override
    {
        m_log.add("visit folder " + folder->getName());
    }
    void onCatalogError() override { m_log.add("error"); }
    void onCatalogSuccess() override { m_log.add("success"); }
    void onReaderOpened(const SDDI::CReaderHandle& reader, const SDDI::CEntryHandle& entry) override
    {
        // A null handle is logged rather than followed: a failed open without an entry gives "no
        // reader -", a good one "reader a.exp".
        m_log.add(std::string(reader.isNull() ? "no reader " : "reader ") +
                  (entry.isNull() ? "-" : entry->getName()));
    }
    void onWriterOpened(const SDDI::CWriterHandle& writer, const SDDI::CEntryHandle& entry) override
    {
        m_log.add(std::string(writer.isNull() ? "no writer " : "writer ") +
                  (entry.isNull() ? "-" : entry->getName()));
    }
    void onUniqueEntryName(const std::string& name) override { m_log.add("name " + name); }
    bool acceptEntry(const SDDI::CEntryHandle& entry) override
    {
        // With hidden set to "b.exp" the catalog is told to leave out that entry; with an empty
        // hidden each entry is accepted. Folders do not pass through here.
        return hidden.empty() || entry->getName() != hidden;
    }

    std::string hidden;

private:
    CLog& m_log;
};

// The catalog on "WinThread", set up through its phases and acquired on "MyDesign".
class CCatalogFixture : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        MSGITest::CMessagingFixture::SetUp();
        root = pcctest::makeRoot("MyDesign");
        // The root's nodes are added as a.exp, F, b.exp, with the folder between the entries.
        // Tests that check unsorted positions depend on this order.
        pcctest::addEntry(root, "a.exp");
        folderF = pcctest::addFolder(root, "F");
        pcctest::addEntry(folderF, "c.exp");
        folderG = pcctest::addFolder(folderF, "G");
        pcctest::addEntry(folderG, "d.exp");
        pcctest::addEntry(root, "b.exp");
        // The device and its manager write to requests, the owner to told, so what the catalog
        // asks for and what it reports can be checked apart.
        device = std::make_unique<CFakeDevice>("MyDesign", requests);
        device->root = root;
        manager = new CFakeDeviceMGR(requests);
        manager->devices.push_back(device.get());
        m_win = std::make_unique<MSGITest::CTestThread>("WinThread", 0);
        owner = std::make_unique<COwnerCB>(told);
        // The phases run on the window thread and in this order: parts made, thread set, relations
        // resolved, then initialised. The owner callback is set before the device is acquired, so
        // it can hear the outcome.
        onWin([this] {
            catalog = new CUIStorageDeviceCatalog();
            catalog->createThings();
            ASSERT_TRUE(catalog->setThread(m_win->get()));
            catalog->resolveRelations();
            catalog->initialize(UICI::CUIConfirmation::create(nullptr));
            catalog->setCatalogCB(owner.get());
        });
        // Asked from SetUp, not from a constructor, so a derived fixture's override takes effect.
        if (acquireAtStart())
            acquire("MyDesign");
        // Drops the requests made by the set-up, so a test's first take holds its own. The told
        // log is not cleared here.
        requests.take();
    }

    void TearDown() override
    {
        if (catalog != nullptr)
        {
            // The catalog is shut down first, on its own thread, while device, manager and owner
            // still exist to be called.
            onWin([this] {
                catalog->deInitialize(UICI::CUIConfirmation::create(nullptr));
                catalog->terminate();
            });
        }
        // Requests nobody answered fail now, so their callbacks can go.
        device->answerAllWithError();
        // The error answers may leave work for the window thread, which has to finish before that
        // thread goes. The owner and the device are destroyed after it, when nothing running there
        // can still reach them.
        OXF::waitAllIdle();
        m_win.reset();
        owner.reset();
        SDDI::IDeviceMGR::deleteInstance();
        device.reset();
        // The fixture's members outlive TearDown, so the handles are emptied by hand to let the
        // tree go before the base fixture takes the framework down.
        folderG = SDDI::CFolderHandle();
        folderF = SDDI::CFolderHandle();
        root = SDDI::CFolderHandle();
        MSGITest::CMessagingFixture::TearDown();
    }

    virtual bool acquireAtStart() const { return true; }

    void onWin(std::function<void()> fn)
    {
        // Waits until all threads are idle, so follow-up messages are handled too when this
        // returns. Callers rely on that when their lambdas capture locals by reference.
        m_win->run(std::move(fn));
        OXF::waitAllIdle();
    }
    // For use after something the test thread started itself, such as device->answer, whose
    // effects continue on the window thread.
    void settle() { OXF::waitAllIdle(); }
    void acquire(const char* name, const PARI::CParameterPtr& key = {}, bool notify = false)
    {
        onWin([&] { catalog->acquireDevice(name, key, notify); });
    }
    // Read from the calling thread without a lock, so call it when the threads are idle, after
    // onWin or settle.
    std::string state() { return catalog->getCurrentStateName(); }
    // The listed names in order, folders with a trailing "/".
    std::vector<std::string> listed()
    {
        std::vector<std::string> names;
        onWin([&] {
            // The maximum is the last index, not the count, hence "<=": a maximum of 2 lists nodes
            // 0, 1 and 2.
            for (int i = 0; i <= static_cast<int>(catalog->getMaximum()); ++i)
            {
                auto node = catalog->getNodeAt(i);
                names.push_back(node->getName() + (node->isEntry() ? "" : "/"));
            }
        });
        return names;
    }
    SDDI::CEntryHandle entry(const SDDI::CFolderHandle& folder, const std::string& name)
    {
        // The cast is unchecked, so the name has to be that of an entry directly in this folder,
        // not of a subfolder.
        return SDDI::CEntryHandle(static_cast<PCC::CCatalogEntry*>(folder->findChild(name)));
    }

    CLog requests;
    CLog told;
    SDDI::CFolderHandle root;
    SDDI::CFolderHandle folderF;
    SDDI::CFolderHandle folderG;
    std::unique_ptr<CFakeDevice> device;
    // Owned through the IDeviceMGR instance and not by the fixture, so it must not be deleted here
    // or used after deleteInstance.
    CFakeDeviceMGR* manager = nullptr;
    std::unique_ptr<COwnerCB> owner;
    // A plain pointer, because the catalog is ended by terminate on the window thread. TearDown
    // skips that step if SetUp never got as far as making it.
    CUIStorageDeviceCatalog* catalog = nullptr;
    EXMTest::CRecordingExm exm;

private:
    std::unique_ptr<MSGITest::CTestThread> m_win;
};

inline PARI::CParameterPtr longKey(int id, int32_t value)
{
    return pcctest::makeLong(id, value);
}

// A key that picks a node by its name, in the form that acquire takes as its second argument.
inline PARI::CParameterPtr nameKey(const std::string& name)
{
    return pcctest::makeString(PARI::TAV_CATALOG_NODE_NAME, name);
}

} // namespace catalogtest
