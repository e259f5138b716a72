// Blocking access to one logic device. Devices answer every request later, on the "SDD"
// thread, through a callback; this catalog sends one request at a time with itself as the
// callback and waits on its answer event until a callback has stored the result and signalled.
// A device that answers at once on the caller's thread leaves the event signalled, so the wait
// returns at once.
//
// Made on a client thread for one task and used by that thread only; never on the "SDD" thread,
// whose answers the wait would block. Results are counted handles: the callback stores them on
// the "SDD" thread and the caller reads them after the event, and what the caller is given are
// copies that stay valid after the catalog is gone. A catalog whose device or root folder was
// not found answers every operation with an empty result, 0 or nothing, without waiting.
#pragma once

#include "parameters/PARI/CParameter.h"
#include "persistence/PCC/IConstCatalogVisitor.h"
#include "persistence/SDDI/IDeviceNotificationCB.h"
#include "persistence/SDDI/ILogicDeviceClientCB.h"
#include "persistence/SDDI/SDDIHandles.h"
#include "platform/oxf/OMOSEventFlag.h"

#include <deque>
#include <string>
#include <utility>

namespace PARI
{
class IParameterSet;
}

namespace SDDI
{

class ILogicDevice;

class CSynchronousStorageDeviceCatalog : public IDeviceNotificationCB, public ILogicDeviceClientCB
{
public:
    // Counts the entries of a folder (recursive: of its whole subtree) at construction; folders
    // are not counted.
    class CCountEntries : public PCC::IConstCatalogVisitor
    {
    public:
        CCountEntries(const CFolderHandle& folder, bool recursive);
        int getCount() const { return m_count; }
        void visitEntry(const PCC::CCatalogEntryConstHandle& entry) override;
        void visitFolder(const PCC::CCatalogFolderConstHandle& folder) override;

    private:
        bool m_descend = true;
        int m_count = 0;
        bool m_recursive;
    };

    // Collects the entries of a folder (recursive: of its whole subtree) at construction, as
    // name and parent folder; deleteNext deletes them one by one through the device, waiting
    // for each answer. Folders stay.
    class CDeleteEntries : public PCC::IConstCatalogVisitor, public ILogicDeviceClientCB
    {
    public:
        CDeleteEntries(ILogicDevice* device, const CFolderHandle& folder, bool recursive);
        // Deletes the next collected entry; whether more remain. A failure stops nothing.
        bool deleteNext();

        void visitEntry(const PCC::CCatalogEntryConstHandle& entry) override;
        void visitFolder(const PCC::CCatalogFolderConstHandle& folder) override;

        void logicDeviceCatalogChanged(const CFolderHandle&) override {}
        void logicDeviceError() override { m_answer.signal(); }
        void logicDeviceReceiveEntryName(const std::string&) override {}
        void logicDeviceReceiveFolder(const CFolderHandle&) override {}
        void logicDeviceReceiveReader(const CReaderHandle&) override {}
        void logicDeviceReceiveWriter(const CWriterHandle&) override {}
        void logicDeviceSuccess() override { m_answer.signal(); }

    private:
        std::deque<std::pair<std::string, CFolderHandle>> m_pending;
        OMOSEventFlag m_answer;
        bool m_descend = true;
        bool m_recursive;
        ILogicDevice* m_device;
    };

    // Finds, at construction, a folder whose property of the target's id equals the target:
    // the start folder itself, or depth-first below it. After a match no folder is entered any
    // more, but the remaining siblings on the way are still compared and the last match wins.
    // A target without a value finds nothing.
    class CFindFolder : public PCC::IConstCatalogVisitor
    {
    public:
        CFindFolder(const CFolderHandle& folder, const PARI::CParameterPtr& target);
        const CFolderHandle& getResult() const { return m_result; }
        void visitEntry(const PCC::CCatalogEntryConstHandle&) override {}
        void visitFolder(const PCC::CCatalogFolderConstHandle& folder) override;

    private:
        CFolderHandle m_result;
        PARI::CParameterPtr m_target;
    };

    // Looks the device up through the storage device manager and opens its catalog, waiting
    // for each answer.
    explicit CSynchronousStorageDeviceCatalog(const std::string& deviceName);
    // As above; the device's folders then list only entries that match the filter.
    CSynchronousStorageDeviceCatalog(const std::string& deviceName, PARI::IParameterSet* filter);
    // A device already found and its root; sends nothing. A null device is a broken invariant.
    CSynchronousStorageDeviceCatalog(ILogicDevice* device, const CFolderHandle& root);
    ~CSynchronousStorageDeviceCatalog() override;
    CSynchronousStorageDeviceCatalog(const CSynchronousStorageDeviceCatalog&) = delete;
    CSynchronousStorageDeviceCatalog& operator=(const CSynchronousStorageDeviceCatalog&) = delete;

    CFolderHandle getRootFolder() const { return m_root; }
    ILogicDevice* getDevice() const { return m_device; }

    // Each of these first forgets the results of the last request. Empty results when the
    // folder or entry given, or the root, is empty, or when the device answered an error.
    CEntryHandle createEntry(const CFolderHandle& folder, const std::string& name,
                             const CNodePropertySetHandle& properties);
    CEntryHandle changeEntry(const CEntryHandle& entry, const CNodePropertySetHandle& properties,
                             bool discardData);
    CFolderHandle changeFolder(const CFolderHandle& folder,
                               const CNodePropertySetHandle& properties);
    void deleteEntry(const CEntryHandle& entry);
    // Deletes every entry of the folder (recursive: of its subtree); single failures are skipped.
    void deleteEntries(const CFolderHandle& folder, bool recursive);
    // The first entry, depth-first, that matches every parameter of the criteria; a null or
    // empty set matches nothing.
    CEntryHandle findEntry(const CFolderHandle& folder, const PARI::IParameterSet* criteria);
    CEntryHandle findEntryByProperty(const CFolderHandle& folder,
                                     const PARI::CParameterPtr& target);
    CFolderHandle findFolderByProperty(const CFolderHandle& folder,
                                       const PARI::CParameterPtr& target);
    CReaderHandle openReader(const CEntryHandle& entry);
    CWriterHandle openWriter(const CEntryHandle& entry);
    int countEntries(const CFolderHandle& folder, bool recursive);

    // The device manager's answers; the catalog asks only for a device by name.
    void deviceNotificationReceiveKnownDevices(CLogicDeviceList* devices) override;
    void deviceNotificationOnActivated(ILogicDevice*) override {}
    void deviceNotificationOnPassivated(ILogicDevice*) override {}
    void deviceNotificationReceiveDevice(ILogicDevice* device) override;

    // The device's answers, on the "SDD" thread (or at once on the caller's).
    void logicDeviceCatalogChanged(const CFolderHandle&) override {}
    void logicDeviceError() override;
    void logicDeviceReceiveEntry(const CEntryHandle& entry) override;
    // Not an answer the catalog waits for: it offers no request that is answered with a name.
    void logicDeviceReceiveEntryName(const std::string&) override {}
    // The first folder received is the root.
    void logicDeviceReceiveFolder(const CFolderHandle& folder) override;
    void logicDeviceReceiveReader(const CReaderHandle& reader) override;
    void logicDeviceReceiveWriter(const CWriterHandle& writer) override;
    void logicDeviceSuccess() override;

private:
    void open(const std::string& deviceName, PARI::IParameterSet* filter, bool filtered);
    void clearResults();
    // Blocks until a callback has signalled, then resets the event for the next request.
    void waitForAnswer() { waitForAnswer(m_answer); }
    // Waiting on the device manager's own thread would keep the answer from ever coming: a
    // broken invariant, reported instead of hanging.
    static void waitForAnswer(OMOSEventFlag& answer);
    bool usable() const { return !m_root.isNull(); }

    CEntryHandle m_entry;
    CReaderHandle m_reader;
    CWriterHandle m_writer;
    OMOSEventFlag m_answer;
    CFolderHandle m_folder;
    CFolderHandle m_root;
    ILogicDevice* m_device = nullptr;
};

} // namespace SDDI
