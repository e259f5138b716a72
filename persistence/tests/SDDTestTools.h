// The storage device manager on its real "SDD" thread with scripted fakes: a provider that logs
// every call it gets and answers as the test says, client and notification callbacks that log
// every answer, and a child node factory over a small store that makes new node objects each
// time its list is read again. All logs are one shared, locked list of lines, so the order of
// answers across callbacks is what a test compares. Time is virtual: a test settles by waiting
// until every framework thread is idle.
#pragma once

#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "persistence/PCC/CCatalogEntry.h"
#include "persistence/PCC/CCatalogFolder.h"
#include "persistence/PCC/IChildNodeFactory.h"
#include "persistence/SDD/CDeviceMGR.h"
#include "persistence/SDD/CEntryChange.h"
#include "persistence/SDD/CFolderChange.h"
#include "persistence/SDDI/CDeviceCatalogReader.h"
#include "persistence/SDDI/CDeviceCatalogWriter.h"
#include "persistence/SDDI/CLogicDeviceList.h"
#include "persistence/SDDI/CNodePropertySet.h"
#include "persistence/SDDI/IDeviceNotificationCB.h"
#include "persistence/SDDI/ILogicDevice.h"
#include "persistence/SDDI/ILogicDeviceClientCB.h"
#include "persistence/SDDI/ILogicDeviceProvider.h"
#include "platform/oxf/OXF.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "runtime/THM/CThreadMGR.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace sddtest
{

// One list of lines for everything a test watches.
class CLog
{
public:
    void add(const std::string& line)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(line);
    }
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_lines, {});
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

inline std::string nameOf(const PCC::CCatalogNode* node)
{
    return node == nullptr ? std::string("(none)") : node->getName();
}

// A factory over a store of names and properties: reading the list after releaseChildren makes
// new node objects, as a device that reads its stored catalog again does. Names in refusedNames
// cannot be given by renameNode; commit copies the children's properties into the store.
class CStoredFactory : public PCC::IChildNodeFactory
{
public:
    struct Record
    {
        std::string name;
        bool entry = true;
        std::vector<PARI::CParameterHandle> properties;
    };

    ~CStoredFactory() override { releaseChildren(); }

    PCC::CCatalogNode* createEntryWithProperties(const std::string& name,
                                                 const PARI::IParameterSet& properties) override
    {
        PCC::CCatalogNode* entry = createEntry(name);
        for (const PARI::CParameterHandle& parameter : properties.snapshot())
            entry->setProperty(PARI::CParameterPtr(parameter));
        return entry;
    }
    PCC::CCatalogNode* createEntry(const std::string& name) override { return add(name, true); }
    PCC::CCatalogNode* createFolder(const std::string& name) override { return add(name, false); }
    ChildList& getChildren() override
    {
        CMutexGuard guard(getLock());
        if (!m_produced)
        {
            m_produced = true;
            for (const Record& record : store)
                m_children.emplace_back(make(record));
        }
        return m_children;
    }
    void releaseChildren() override
    {
        CMutexGuard guard(getLock());
        ChildList dropped;
        dropped.swap(m_children);
        m_produced = false;
    }
    bool deleteEntry(const std::string& name) override { return remove(name, true); }
    bool deleteFolder(const std::string& name) override { return remove(name, false); }
    bool renameNode(PCC::CCatalogNode& node, const std::string& newName) override
    {
        if (refusedNames.count(newName) != 0)
            return false;
        for (Record& record : store)
        {
            if (record.name == node.getName())
                record.name = newName;
        }
        node.setName(newName);
        return true;
    }
    void attachFolder(PCC::CCatalogFolder* folder) override { m_folder = folder; }
    bool commit() override
    {
        CMutexGuard guard(getLock());
        ++commits;
        if (failCommit)
            return false;
        for (const PCC::CCatalogNodeHandle& node : m_children)
        {
            for (Record& record : store)
            {
                if (record.name == node->getName())
                    record.properties = node->getProperties().snapshot();
            }
        }
        return true;
    }

    std::vector<Record> store;
    std::set<std::string> refusedNames;
    bool failCommit = false;
    int commits = 0;

private:
    PCC::CCatalogNode* make(const Record& record)
    {
        PCC::CCatalogNode* node =
            record.entry
                ? static_cast<PCC::CCatalogNode*>(new PCC::CCatalogEntry(record.name, m_folder))
                : new PCC::CCatalogFolder(record.name, m_folder, new CStoredFactory());
        for (const PARI::CParameterHandle& parameter : record.properties)
            node->setProperty(PARI::CParameterPtr(parameter));
        return node;
    }
    PCC::CCatalogNode* add(const std::string& name, bool entry)
    {
        CMutexGuard guard(getLock());
        getChildren();
        store.push_back(Record{name, entry, {}});
        m_children.emplace_back(make(store.back()));
        return m_children.back().get();
    }
    bool remove(const std::string& name, bool entry)
    {
        CMutexGuard guard(getLock());
        getChildren();
        const auto record = std::find_if(store.begin(), store.end(), [&](const Record& r) {
            return r.name == name && r.entry == entry;
        });
        if (record == store.end())
            return false;
        store.erase(record);
        const auto node = std::find_if(m_children.begin(), m_children.end(),
                                       [&](const PCC::CCatalogNodeHandle& n) {
                                           return n->getName() == name && n->isEntry() == entry;
                                       });
        if (node != m_children.end())
            m_children.erase(node);
        return true;
    }

    ChildList m_children;
    bool m_produced = false;
    PCC::CCatalogFolder* m_folder = nullptr;
};

inline CStoredFactory& factoryOf(const SDDI::CFolderHandle& folder)
{
    return *static_cast<CStoredFactory*>(folder->getChildNodeFactory());
}

inline SDDI::CFolderHandle makeStoredRoot(const std::string& name,
                                          const std::vector<std::string>& entries = {},
                                          const std::vector<std::string>& folders = {})
{
    auto* factory = new CStoredFactory();
    for (const std::string& entry : entries)
        factory->store.push_back({entry, true, {}});
    for (const std::string& folder : folders)
        factory->store.push_back({folder, false, {}});
    return SDDI::CFolderHandle(new PCC::CCatalogFolder(name, nullptr, factory));
}

inline SDDI::CEntryHandle childEntry(const SDDI::CFolderHandle& folder, const std::string& name)
{
    return SDDI::CEntryHandle(dynamic_cast<PCC::CCatalogEntry*>(folder->findChild(name)));
}

inline SDDI::CFolderHandle childFolder(const SDDI::CFolderHandle& folder, const std::string& name)
{
    return SDDI::CFolderHandle(dynamic_cast<PCC::CCatalogFolder*>(folder->findChild(name)));
}

inline SDDI::CNodePropertySetHandle makeChanges(const std::vector<PARI::CParameterPtr>& parameters)
{
    SDDI::CNodePropertySetHandle set(new SDDI::CNodePropertySet());
    for (const PARI::CParameterPtr& parameter : parameters)
        set->addParameter(parameter);
    return set;
}

inline PARI::CParameterPtr makeString(int id, const std::string& value)
{
    return PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
}

inline PARI::CParameterPtr makeLong(int id, int32_t value)
{
    return PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
}

class CFakeReader : public SDDI::CDeviceCatalogReader
{
public:
    bool readObject(SERI::ISerializable*) override { return true; }
};

class CFakeWriter : public SDDI::CDeviceCatalogWriter
{
public:
    bool writeObject(SERI::ISerializable*) override { return true; }
};

// Logs each answer as "tag:answer".
class CClientCB : public SDDI::ILogicDeviceClientCB
{
public:
    CClientCB(std::string tag, CLog& log) : m_tag(std::move(tag)), m_log(log) {}

    void logicDeviceCatalogChanged(const SDDI::CFolderHandle& folder) override
    {
        m_log.add(m_tag + ":changed " + nameOf(folder.get()));
    }
    void logicDeviceError() override { m_log.add(m_tag + ":error"); }
    void logicDeviceReceiveEntry(const SDDI::CEntryHandle& entry) override
    {
        lastEntry = entry;
        m_log.add(m_tag + ":entry " + nameOf(entry.get()));
    }
    void logicDeviceReceiveEntryName(const std::string& name) override
    {
        m_log.add(m_tag + ":name " + name);
    }
    void logicDeviceReceiveFolder(const SDDI::CFolderHandle& folder) override
    {
        lastFolder = folder;
        m_log.add(m_tag + ":folder " + nameOf(folder.get()));
    }
    void logicDeviceReceiveReader(const SDDI::CReaderHandle&) override
    {
        m_log.add(m_tag + ":reader");
    }
    void logicDeviceReceiveWriter(const SDDI::CWriterHandle&) override
    {
        m_log.add(m_tag + ":writer");
    }
    void logicDeviceSuccess() override { m_log.add(m_tag + ":success"); }

    SDDI::CEntryHandle lastEntry;
    SDDI::CFolderHandle lastFolder;

private:
    std::string m_tag;
    CLog& m_log;
};

// Holds the "SDD" thread inside its answer until the test lets it go, so that the test can
// queue several events behind one another before any of them is handled.
class CGateCB : public CClientCB
{
public:
    explicit CGateCB(CLog& log) : CClientCB("gate", log) {}

    void logicDeviceReceiveFolder(const SDDI::CFolderHandle& folder) override
    {
        CClientCB::logicDeviceReceiveFolder(folder);
        std::unique_lock<std::mutex> lock(m_mutex);
        m_entered = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
    }
    void waitUntilHeld()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_entered; });
    }
    void open()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_entered = false;
    bool m_open = false;
};

// Logs each notification; an activation also logs what the device's space query answers at
// that moment, which shows whether the device had already bound its provider.
class CNotificationCB : public SDDI::IDeviceNotificationCB
{
public:
    explicit CNotificationCB(CLog& log, std::string tag = "cb") : m_log(log), m_tag(std::move(tag))
    {
    }

    void deviceNotificationReceiveKnownDevices(SDDI::CLogicDeviceList* devices) override
    {
        std::string line = m_tag + ":known";
        for (auto p = devices->getFirstPosition(); devices->getDevice(p) != nullptr;
             devices->advance(p))
            line += " " + devices->getDevice(p)->getName();
        delete devices;
        m_log.add(line);
    }
    void deviceNotificationOnActivated(SDDI::ILogicDevice* device) override
    {
        m_log.add(m_tag + ":activated " + device->getName() + " free " +
                  std::to_string(static_cast<int>(device->getFreeSpace())));
    }
    void deviceNotificationOnPassivated(SDDI::ILogicDevice* device) override
    {
        m_log.add(m_tag + ":passivated " + device->getName() + " free " +
                  std::to_string(static_cast<int>(device->getFreeSpace())));
    }
    void deviceNotificationReceiveDevice(SDDI::ILogicDevice* device) override
    {
        lastDevice = device;
        m_log.add(m_tag + ":device " +
                  (device == nullptr ? std::string("null") : device->getName()));
    }
    void deviceNotificationUnregistered() override { m_log.add(m_tag + ":unregistered"); }

    SDDI::ILogicDevice* lastDevice = nullptr;

private:
    CLog& m_log;
    std::string m_tag;
};

// A provider that logs "provider name:operation" and answers as scripted: operations listed in
// refused are answered with logicDeviceError; the others do their work on the provider's root.
class CScriptedProvider : public SDDI::ILogicDeviceProvider
{
public:
    CScriptedProvider(std::string name, CLog& log, float freeBytes = 1000, bool serves = true)
        : m_name(std::move(name)), m_log(log), m_free(freeBytes), m_serves(serves),
          root(makeStoredRoot(m_name))
    {
    }
    ~CScriptedProvider() override { note("deleted"); }

    void changeCatalogEntry(const SDDI::CEntryHandle& entry,
                            const SDDI::CNodePropertySetHandle& changes, bool discardData,
                            SDDI::ILogicDeviceClientCB* callback) override
    {
        note(std::string("changeCatalogEntry") + (discardData ? " discard" : ""));
        SDD::CEntryChange change;
        const SDDI::CEntryHandle result = refused.count("changeCatalogEntry")
                                              ? SDDI::CEntryHandle()
                                              : change.apply(entry, changes);
        if (result.isNull())
            callback->logicDeviceError();
        else
            callback->logicDeviceReceiveEntry(result);
    }
    void changeCatalogFolder(const SDDI::CFolderHandle& folder,
                             const SDDI::CNodePropertySetHandle& changes,
                             SDDI::ILogicDeviceClientCB* callback) override
    {
        note("changeCatalogFolder");
        SDD::CFolderChange change;
        const SDDI::CFolderHandle result = change.apply(folder, changes);
        if (result.isNull())
            callback->logicDeviceError();
        else
            callback->logicDeviceReceiveFolder(result);
    }
    void createEntry(const char* name, const SDDI::CNodePropertySetHandle& properties,
                     const SDDI::CFolderHandle& folder,
                     SDDI::ILogicDeviceClientCB* callback) override
    {
        note(std::string("createEntry ") + name);
        if (refuses("createEntry"))
            return callback->logicDeviceError();
        PCC::CCatalogNode* entry =
            properties.isNull()
                ? folder->getChildNodeFactory()->createEntry(name)
                : folder->getChildNodeFactory()->createEntryWithProperties(name, *properties);
        callback->logicDeviceReceiveEntry(
            SDDI::CEntryHandle(static_cast<PCC::CCatalogEntry*>(entry)));
    }
    void createFolder(const char* name, const SDDI::CFolderHandle& parent,
                      SDDI::ILogicDeviceClientCB* callback) override
    {
        note(std::string("createFolder ") + name);
        if (refuses("createFolder"))
            return callback->logicDeviceError();
        PCC::CCatalogNode* folder = parent->getChildNodeFactory()->createFolder(name);
        callback->logicDeviceReceiveFolder(
            SDDI::CFolderHandle(static_cast<PCC::CCatalogFolder*>(folder)));
    }
    void deleteEntry(const char* name, const SDDI::CFolderHandle& folder,
                     SDDI::ILogicDeviceClientCB* callback) override
    {
        note(std::string("deleteEntry ") + name);
        if (!refuses("deleteEntry") && folder->getChildNodeFactory()->deleteEntry(name))
            callback->logicDeviceSuccess();
        else
            callback->logicDeviceError();
    }
    void deleteFolder(const char* name, const SDDI::CFolderHandle& parent,
                      SDDI::ILogicDeviceClientCB* callback) override
    {
        note(std::string("deleteFolder ") + name);
        if (!refuses("deleteFolder") && parent->getChildNodeFactory()->deleteFolder(name))
            callback->logicDeviceSuccess();
        else
            callback->logicDeviceError();
    }
    float getFreeSpace() override { return m_free; }
    const std::string& getName() const override { return m_name; }
    float getTotalSpace() override { return 2 * m_free; }
    void makeUniqueName(const SDDI::CFolderHandle&, SDDI::ILogicDeviceClientCB* callback) override
    {
        note("makeUniqueName");
        if (refuses("makeUniqueName"))
            return callback->logicDeviceError();
        callback->logicDeviceReceiveEntryName("unique");
    }
    void openCatalog(SDDI::ILogicDeviceClientCB* callback) override
    {
        note("openCatalog");
        if (refuses("openCatalog"))
            return callback->logicDeviceError();
        callback->logicDeviceReceiveFolder(root);
    }
    void openCatalogPF(PARI::IParameterSet* filter, SDDI::ILogicDeviceClientCB* callback) override
    {
        note("openCatalogPF " + std::to_string(filter->size()));
        callback->logicDeviceReceiveFolder(root);
    }
    void openReader(const SDDI::CEntryHandle& entry, SDDI::ILogicDeviceClientCB* callback) override
    {
        note("openReader " + nameOf(entry.get()));
        callback->logicDeviceReceiveReader(SDDI::CReaderHandle(new CFakeReader()));
    }
    void openWriter(const SDDI::CEntryHandle& entry, SDDI::ILogicDeviceClientCB* callback) override
    {
        note("openWriter " + nameOf(entry.get()));
        callback->logicDeviceReceiveWriter(SDDI::CWriterHandle(new CFakeWriter()));
    }
    bool isProvider() override { return m_serves; }

    std::set<std::string> refused;

private:
    bool refuses(const std::string& operation) const { return refused.count(operation) != 0; }
    void note(const std::string& what) { m_log.add("provider " + m_name + ":" + what); }

    std::string m_name;
    CLog& m_log;
    float m_free;
    bool m_serves;

public:
    SDDI::CFolderHandle root;
};

// The start-up's manager on its own "SDD" thread, given by the thread manager; virtual time.
class CDeviceMGRFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        OSSWin32::COSServiceMGR::installDefault();
        ASSERT_TRUE(OXF::init(0, nullptr, 10, 100, OXF::Clock::Virtual));
        THM::CThreadMGR::createInstance();
        SDD::CDeviceMGR::create();
        manager = SDDI::IDeviceMGR::getInstance();
    }

    void TearDown() override
    {
        OXF::waitAllIdle();
        SDDI::IDeviceMGR::deleteInstance();
        THM::CThreadMGR::deleteInstance();
        OXF::end();
    }

    // Waits until every queued event is handled; a test does so before the callbacks on its
    // stack go, since answers to them may still be queued.
    static void settle() { OXF::waitAllIdle(); }

    // A provider held by the test as its creator would hold it.
    RcHandle<CScriptedProvider> makeProvider(const std::string& name, float freeBytes = 1000,
                                             bool serves = true)
    {
        return RcHandle<CScriptedProvider>(new CScriptedProvider(name, log, freeBytes, serves));
    }

    // The device of that name as the manager hands it out.
    SDDI::ILogicDevice* lookUp(const std::string& name)
    {
        CNotificationCB answer(log, "lookup");
        manager->getDeviceByName(name.c_str(), &answer);
        settle();
        log.take();
        return answer.lastDevice;
    }

    SDDI::IDeviceMGR* manager = nullptr;
    CLog log;
};

} // namespace sddtest
