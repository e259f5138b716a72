#include "persistence/SDDI/CSynchronousStorageDeviceCatalog.h"

#include "parameters/PARI/EParameterLayer.h"
#include "persistence/PCC/CCatalogEntry.h"
#include "persistence/PCC/CCatalogFolder.h"
#include "persistence/PCC/CCatalogWalker.h"
#include "persistence/SDDI/CDeviceCatalogReader.h"
#include "persistence/SDDI/CDeviceCatalogWriter.h"
#include "persistence/SDDI/CLogicDeviceList.h"
#include "persistence/SDDI/CNodePropertySet.h"
#include "persistence/SDDI/IDeviceMGR.h"
#include "persistence/SDDI/ILogicDevice.h"
#include "persistence/SDDI/SDDITraceZone.h"
#include "platform/oxf/OMThread.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace SDDI
{

CSynchronousStorageDeviceCatalog::CSynchronousStorageDeviceCatalog(const std::string& deviceName)
{
    open(deviceName, nullptr, false);
}

CSynchronousStorageDeviceCatalog::CSynchronousStorageDeviceCatalog(const std::string& deviceName,
                                                                   PARI::IParameterSet* filter)
{
    open(deviceName, filter, true);
}

CSynchronousStorageDeviceCatalog::CSynchronousStorageDeviceCatalog(ILogicDevice* device,
                                                                   const CFolderHandle& root)
    : m_root(root), m_device(device)
{
    TCSI_ASSERT(device != nullptr);
}

CSynchronousStorageDeviceCatalog::~CSynchronousStorageDeviceCatalog()
{
    clearResults();
    m_root.reset();
}

void CSynchronousStorageDeviceCatalog::open(const std::string& deviceName,
                                            PARI::IParameterSet* filter, bool filtered)
{
    IDeviceMGR* manager = IDeviceMGR::getInstance();
    if (manager == nullptr)
    {
        return;
    }
    manager->getDeviceByName(deviceName.c_str(), this);
    waitForAnswer();
    if (m_device == nullptr)
    {
        TCSI::CTraceZone& zone = getSDDITraceZone();
        if (zone.isEnabled(TCSI::eInfo))
        {
            RcPtr<BTI::ITypedWriter> writer;
            zone.getWriter(writer, TCSI::eInfo, TCSI::eDefault);
            writer->write(std::string("no storage device ") + deviceName);
        }
        return;
    }
    if (filtered)
    {
        m_device->openCatalogPF(filter, this);
    }
    else
    {
        m_device->openCatalog(this);
    }
    waitForAnswer();
}

void CSynchronousStorageDeviceCatalog::clearResults()
{
    m_entry.reset();
    m_folder.reset();
    m_reader.reset();
    m_writer.reset();
}

void CSynchronousStorageDeviceCatalog::waitForAnswer(OMOSEventFlag& answer)
{
    if (!answer.isSignalled())
    {
        const IDeviceMGR* manager = IDeviceMGR::getInstance();
        TCSI_ASSERT_TEXT(manager == nullptr || !manager->hasThread() ||
                             manager->getThread() != OMThread::getCurrentThread(),
                         "synchronous storage catalog used on the storage device thread");
    }
    answer.wait(OMOSEventFlag::Infinite);
    answer.reset();
}

CEntryHandle CSynchronousStorageDeviceCatalog::createEntry(const CFolderHandle& folder,
                                                           const std::string& name,
                                                           const CNodePropertySetHandle& properties)
{
    clearResults();
    if (!folder.isNull() && usable())
    {
        m_device->createEntry(name.c_str(), properties, folder, this);
        waitForAnswer();
    }
    return m_entry;
}

CEntryHandle CSynchronousStorageDeviceCatalog::changeEntry(const CEntryHandle& entry,
                                                           const CNodePropertySetHandle& properties,
                                                           bool discardData)
{
    clearResults();
    if (!entry.isNull() && usable())
    {
        m_device->changeCatalogEntry(entry, properties, discardData, this);
        waitForAnswer();
    }
    return m_entry;
}

CFolderHandle
CSynchronousStorageDeviceCatalog::changeFolder(const CFolderHandle& folder,
                                               const CNodePropertySetHandle& properties)
{
    clearResults();
    if (!folder.isNull() && usable())
    {
        m_device->changeCatalogFolder(folder, properties, this);
        waitForAnswer();
    }
    return m_folder;
}

void CSynchronousStorageDeviceCatalog::deleteEntry(const CEntryHandle& entry)
{
    clearResults();
    if (!entry.isNull() && usable())
    {
        m_device->deleteEntry(entry->getName().c_str(), entry->getParent(), this);
        waitForAnswer();
    }
}

void CSynchronousStorageDeviceCatalog::deleteEntries(const CFolderHandle& folder, bool recursive)
{
    clearResults();
    if (!folder.isNull() && usable())
    {
        CDeleteEntries deletion(m_device, folder, recursive);
        while (deletion.deleteNext())
        {
        }
    }
}

CEntryHandle CSynchronousStorageDeviceCatalog::findEntry(const CFolderHandle& folder,
                                                         const PARI::IParameterSet* criteria)
{
    clearResults();
    if (folder.isNull() || !usable())
    {
        return CEntryHandle();
    }
    PCC::CCatalogWalker walker;
    return walker.walk(folder, criteria);
}

CEntryHandle
CSynchronousStorageDeviceCatalog::findEntryByProperty(const CFolderHandle& folder,
                                                      const PARI::CParameterPtr& target)
{
    clearResults();
    if (folder.isNull() || !usable() || target.isNull())
    {
        return CEntryHandle();
    }
    PCC::CCatalogWalker walker;
    return walker.walk(folder, target);
}

CFolderHandle
CSynchronousStorageDeviceCatalog::findFolderByProperty(const CFolderHandle& folder,
                                                       const PARI::CParameterPtr& target)
{
    clearResults();
    if (folder.isNull() || !usable() || target.isNull())
    {
        return CFolderHandle();
    }
    return CFindFolder(folder, target).getResult();
}

CReaderHandle CSynchronousStorageDeviceCatalog::openReader(const CEntryHandle& entry)
{
    clearResults();
    if (!entry.isNull() && usable())
    {
        m_device->openReader(entry, this);
        waitForAnswer();
    }
    return m_reader;
}

CWriterHandle CSynchronousStorageDeviceCatalog::openWriter(const CEntryHandle& entry)
{
    clearResults();
    if (!entry.isNull() && usable())
    {
        m_device->openWriter(entry, this);
        waitForAnswer();
    }
    return m_writer;
}

int CSynchronousStorageDeviceCatalog::countEntries(const CFolderHandle& folder, bool recursive)
{
    clearResults();
    if (folder.isNull() || !usable())
    {
        return 0;
    }
    return CCountEntries(folder, recursive).getCount();
}

void CSynchronousStorageDeviceCatalog::deviceNotificationReceiveKnownDevices(
    CLogicDeviceList* devices)
{
    delete devices;
}

void CSynchronousStorageDeviceCatalog::deviceNotificationReceiveDevice(ILogicDevice* device)
{
    m_device = device;
    m_answer.signal();
}

void CSynchronousStorageDeviceCatalog::logicDeviceError()
{
    m_answer.signal();
}

void CSynchronousStorageDeviceCatalog::logicDeviceReceiveEntry(const CEntryHandle& entry)
{
    m_entry = entry;
    m_answer.signal();
}

void CSynchronousStorageDeviceCatalog::logicDeviceReceiveFolder(const CFolderHandle& folder)
{
    if (m_root.isNull())
    {
        m_root = folder;
    }
    else
    {
        m_folder = folder;
    }
    m_answer.signal();
}

void CSynchronousStorageDeviceCatalog::logicDeviceReceiveReader(const CReaderHandle& reader)
{
    m_reader = reader;
    m_answer.signal();
}

void CSynchronousStorageDeviceCatalog::logicDeviceReceiveWriter(const CWriterHandle& writer)
{
    m_writer = writer;
    m_answer.signal();
}

void CSynchronousStorageDeviceCatalog::logicDeviceSuccess()
{
    m_answer.signal();
}

CSynchronousStorageDeviceCatalog::CCountEntries::CCountEntries(const CFolderHandle& folder,
                                                               bool recursive)
    : m_recursive(recursive)
{
    visitFolder(folder);
}

void CSynchronousStorageDeviceCatalog::CCountEntries::visitEntry(
    const PCC::CCatalogEntryConstHandle&)
{
    ++m_count;
}

void CSynchronousStorageDeviceCatalog::CCountEntries::visitFolder(
    const PCC::CCatalogFolderConstHandle& folder)
{
    if (!m_descend || folder.isNull())
    {
        return;
    }
    m_descend = m_recursive;
    PCC::CCatalogFolder::CCatalogConstIterator children = folder->getConstIterator(-1, true);
    while (folder->hasNext(children))
    {
        folder->nextConst(children)->acceptConst(this);
    }
}

CSynchronousStorageDeviceCatalog::CDeleteEntries::CDeleteEntries(ILogicDevice* device,
                                                                 const CFolderHandle& folder,
                                                                 bool recursive)
    : m_recursive(recursive), m_device(device)
{
    TCSI_ASSERT(device != nullptr);
    visitFolder(folder);
}

bool CSynchronousStorageDeviceCatalog::CDeleteEntries::deleteNext()
{
    if (!m_pending.empty())
    {
        const std::pair<std::string, CFolderHandle>& next = m_pending.front();
        m_device->deleteEntry(next.first.c_str(), next.second, this);
        waitForAnswer(m_answer);
        m_pending.pop_front();
    }
    return !m_pending.empty();
}

void CSynchronousStorageDeviceCatalog::CDeleteEntries::visitEntry(
    const PCC::CCatalogEntryConstHandle& entry)
{
    m_pending.emplace_back(entry->getName(), entry->getParent());
}

void CSynchronousStorageDeviceCatalog::CDeleteEntries::visitFolder(
    const PCC::CCatalogFolderConstHandle& folder)
{
    if (!m_descend || folder.isNull())
    {
        return;
    }
    m_descend = m_recursive;
    PCC::CCatalogFolder::CCatalogConstIterator children = folder->getConstIterator(-1, true);
    while (folder->hasNext(children))
    {
        folder->nextConst(children)->acceptConst(this);
    }
}

CSynchronousStorageDeviceCatalog::CFindFolder::CFindFolder(const CFolderHandle& folder,
                                                           const PARI::CParameterPtr& target)
    : m_target(target)
{
    if (PARI::CParameter::hasValue(m_target, PARI::TEMP, true))
    {
        visitFolder(folder);
    }
}

void CSynchronousStorageDeviceCatalog::CFindFolder::visitFolder(
    const PCC::CCatalogFolderConstHandle& folder)
{
    if (folder.isNull())
    {
        return;
    }
    const PARI::CParameterPtr own = folder->getProperty(m_target->getId());
    if (!own.isNull() && own->isEqual(m_target.get()))
    {
        m_result = PCC::writable(folder);
    }
    if (!m_result.isNull())
    {
        return;
    }
    PCC::CCatalogFolder::CCatalogConstIterator children = folder->getConstIterator(-1, true);
    while (folder->hasNext(children))
    {
        folder->nextConst(children)->acceptConst(this);
    }
}

} // namespace SDDI
