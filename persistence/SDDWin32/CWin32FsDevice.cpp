/*
 * Turns storage requests into work on a host folder and answers each through its callback before
 * returning. Opening a catalog hands out a root folder whose node factory knows the directory;
 * later create, delete and unique-name requests go through the factory of the folder they are
 * given. Readers and writers get their file path from entryFileName, which also finds the file
 * when an entry's data is discarded. The file access factory must exist before a device is made,
 * and the device manager before createInstances runs.
 */
#include "persistence/SDDWin32/CWin32FsDevice.h"

#include "persistence/FSAI/CNodeName.h"
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/PCC/CCatalogEntry.h"
#include "persistence/PCC/CCatalogFolder.h"
#include "persistence/SDD/CEntryChange.h"
#include "persistence/SDDI/CNodePropertySet.h"
#include "persistence/SDDI/IDeviceMGR.h"
#include "persistence/SDDI/ILogicDeviceClientCB.h"
#include "persistence/SDDWin32/CWin32DeviceReader.h"
#include "persistence/SDDWin32/CWin32DeviceWriter.h"
#include "persistence/SDDWin32/CWin32FsNodeFactory.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>

namespace SDDWin32
{

namespace
{
// Each pointer owns one reference from createInstances to deleteInstances and is null outside that
// time.
CWin32FsDevice* g_win32PcCard = nullptr;
CWin32FsDevice* g_win32EbyPcCard = nullptr;

// Unique names are tried from this prefix and a counter; past the limit the folder is taken
// as full of such names.
constexpr const char* WIN32_UNIQUE_PREFIX = "a";
// Exclusive: the counter runs from 1 to 99999, so "a99999" is the last name tried.
constexpr uint32_t WIN32_UNIQUE_LIMIT = 100000;

std::string win32LowerCase(std::string text)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 127 can have.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}
} // namespace

CWin32FsDevice::CWin32FsDevice(const std::string& name, bool designFiles)
    : m_designFiles(designFiles), m_name(name), m_filter(new SDDI::CNodePropertySet())
{
    FSAI::IAbstractFactory* files = FSAI::IAbstractFactory::getInstance();
    TCSI_ASSERT(files != nullptr);
    // The pattern is the bare folder name, without the "\*" that makeUniqueName adds, so the probe
    // asks for the folder itself and not for its contents. openRoot consults it on each opening.
    files->createFileEnumerator(m_probe, m_name);
    TCSI_ASSERT(!m_probe.isNull());
}

CWin32FsDevice::~CWin32FsDevice() = default;

std::string CWin32FsDevice::entryFileName(const std::string& deviceFolder,
                                          const PCC::CCatalogNode& node, const std::string& name)
{
    // A node without a parent is a root, which has no file of its own; callers take the empty
    // result as "no file".
    if (!FSAI::CNodeName::isSafe(name) || node.getParentFolder() == nullptr)
        return std::string();
    std::string path;
    node.getPath(path);
    // The root's name "\" yields empty components, which are left out so that the file name
    // (which reports show) has one separator between its parts; every other component is a
    // folder name and must be safe like the entry's own.
    std::string file = deviceFolder;
    // Walks the path between separators. For device folder "PC_CARD", path "\A" and name "x.exp",
    // the first component is empty and skipped, the second is "A", and start then becomes 3, past
    // the size of 2; the result is "PC_CARD\A\x.exp". An empty path gives one empty component and
    // leaves just the device folder and the name.
    std::string::size_type start = 0;
    while (start <= path.size())
    {
        std::string::size_type end = path.find('\\', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string component = path.substr(start, end - start);
        if (!component.empty())
        {
            if (!FSAI::CNodeName::isSafe(component))
                return std::string();
            file += "\\" + component;
        }
        start = end + 1;
    }
    return file + "\\" + name;
}

void CWin32FsDevice::changeCatalogEntry(const SDDI::CEntryHandle& entry,
                                        const SDDI::CNodePropertySetHandle& changes,
                                        bool discardData, SDDI::ILogicDeviceClientCB* callback)
{
    TCSI_ASSERT(callback != nullptr);
    SDD::CEntryChange change;
    // Applied before the data is discarded, so the file is looked up under the entry's name after
    // the change: with a rename from b to c, the file to delete is c. The old entry supplies only
    // the folder path.
    const SDDI::CEntryHandle changed = change.apply(entry, changes);
    if (changed.isNull())
        return callback->logicDeviceError();
    if (discardData)
    {
        const std::string fileName = entryFileName(m_name, *entry, changed->getName());
        if (fileName.empty() || !FSAI::IAbstractFactory::getInstance()->deleteFile(fileName))
            return callback->logicDeviceError();
    }
    callback->logicDeviceReceiveEntry(changed);
}

// The initial properties are not used here; the new entry comes from the name alone. A null name,
// or a null node from the factory, is answered with an error.
void CWin32FsDevice::createEntry(const char* name, const SDDI::CNodePropertySetHandle&,
                                 const SDDI::CFolderHandle& folder,
                                 SDDI::ILogicDeviceClientCB* callback)
{
    TCSI_ASSERT(callback != nullptr);
    TCSI_ASSERT(!folder.isNull());
    PCC::CCatalogNode* entry =
        name == nullptr ? nullptr : folder->getChildNodeFactory()->createEntry(name);
    if (entry == nullptr)
        return callback->logicDeviceError();
    // The factory returns the nodes' base type, so this cast relies on its createEntry making
    // entries only; createFolder below relies on the same for folders.
    callback->logicDeviceReceiveEntry(SDDI::CEntryHandle(static_cast<PCC::CCatalogEntry*>(entry)));
}

void CWin32FsDevice::createFolder(const char* name, const SDDI::CFolderHandle& parent,
                                  SDDI::ILogicDeviceClientCB* callback)
{
    TCSI_ASSERT(callback != nullptr);
    TCSI_ASSERT(!parent.isNull());
    PCC::CCatalogNode* folder =
        name == nullptr ? nullptr : parent->getChildNodeFactory()->createFolder(name);
    if (folder == nullptr)
        return callback->logicDeviceError();
    callback->logicDeviceReceiveFolder(
        SDDI::CFolderHandle(static_cast<PCC::CCatalogFolder*>(folder)));
}

void CWin32FsDevice::deleteEntry(const char* name, const SDDI::CFolderHandle& folder,
                                 SDDI::ILogicDeviceClientCB* callback)
{
    TCSI_ASSERT(callback != nullptr);
    TCSI_ASSERT(!folder.isNull());
    // The null test comes first so that the factory is not called with a null name.
    if (name != nullptr && folder->getChildNodeFactory()->deleteEntry(name))
        callback->logicDeviceSuccess();
    else
        callback->logicDeviceError();
}

void CWin32FsDevice::deleteFolder(const char* name, const SDDI::CFolderHandle& parent,
                                  SDDI::ILogicDeviceClientCB* callback)
{
    TCSI_ASSERT(callback != nullptr);
    TCSI_ASSERT(!parent.isNull());
    if (name != nullptr && parent->getChildNodeFactory()->deleteFolder(name))
        callback->logicDeviceReceiveFolder(parent);
    else
        callback->logicDeviceError();
}

float CWin32FsDevice::getFreeSpace()
{
    // Asked of the file access factory without naming the device, so both cards report the same
    // figures.
    return FSAI::IAbstractFactory::getInstance()->getFreeSpace();
}

float CWin32FsDevice::getTotalSpace()
{
    return FSAI::IAbstractFactory::getInstance()->getTotalSpace();
}

void CWin32FsDevice::makeUniqueName(const SDDI::CFolderHandle& folder,
                                    SDDI::ILogicDeviceClientCB* callback)
{
    TCSI_ASSERT(callback != nullptr);
    TCSI_ASSERT(!folder.isNull());
    // The directory path is known only to this device's own kind of factory; a folder built over
    // another kind has no directory to list and gets an error.
    const auto* factory = dynamic_cast<const CWin32FsNodeFactory*>(folder->getChildNodeFactory());
    if (factory == nullptr)
        return callback->logicDeviceError();

    // The folder's own directory, unfiltered: a name the catalog filter hides is still taken.
    RcHandle<FSAI::IFileEnumerator> listing;
    FSAI::IAbstractFactory::getInstance()->createFileEnumerator(listing,
                                                                factory->getFolderPath() + "\\*");
    TCSI_ASSERT(!listing.isNull());
    std::set<std::string> taken;
    // Windows file names ignore case, so both sides are compared in lower case. On the embroidery
    // card, with "A1.EXP" and the companion of "a2.exp" present, counters 1 and 2 are passed over
    // and the answer is "a3.exp". The name is not reserved: until a file is created, a second
    // request can get the same one.
    while (listing->hasMore())
        taken.insert(win32LowerCase(listing->getNext().getName()));

    for (uint32_t counter = 1; counter < WIN32_UNIQUE_LIMIT; ++counter)
    {
        // Formatted in place: the release build's compiler misreads a concatenation here as an
        // overlapping copy.
        char number[24];
        std::snprintf(number, sizeof number, "%s%u", WIN32_UNIQUE_PREFIX,
                      static_cast<unsigned>(counter));
        std::string name = number;
        if (m_designFiles)
            name += ".exp";
        if (taken.count(win32LowerCase(name)) != 0)
            continue;
        // A new design must not pick up a stale companion's colours.
        if (m_designFiles &&
            taken.count(win32LowerCase(CWin32FsNodeFactory::companionName(name))) != 0)
            continue;
        return callback->logicDeviceReceiveEntryName(name);
    }
    callback->logicDeviceError();
}

void CWin32FsDevice::openRoot(const SDDI::CNodePropertySetHandle& filter,
                              SDDI::ILogicDeviceClientCB* callback)
{
    TCSI_ASSERT(callback != nullptr);
    // Only hasMore is called on the probe, never getNext, so asking does not use up its one result
    // and later openings get the same answer.
    if (!m_probe->hasMore())
        return callback->logicDeviceError();
    // Each root gets its own factory, carrying the filter and the design-file mode. The null
    // parent marks the folder as a root.
    auto* factory = new CWin32FsNodeFactory(m_name, filter, m_designFiles);
    callback->logicDeviceReceiveFolder(
        SDDI::CFolderHandle(new PCC::CCatalogFolder("\\", nullptr, factory)));
}

void CWin32FsDevice::openCatalog(SDDI::ILogicDeviceClientCB* callback)
{
    // The null handle keeps this tree apart from m_filter, so a later openCatalogPF does not
    // change what it lists.
    openRoot(SDDI::CNodePropertySetHandle(), callback);
}

void CWin32FsDevice::openCatalogPF(PARI::IParameterSet* filter,
                                   SDDI::ILogicDeviceClientCB* callback)
{
    // The set is changed in place and not replaced. A null filter must still clear it, or the
    // parameters of the previous opening would go on applying.
    if (filter != nullptr)
        m_filter->assign(*filter);
    else
        m_filter->assign(SDDI::CNodePropertySet());
    openRoot(m_filter, callback);
}

void CWin32FsDevice::openReader(const SDDI::CEntryHandle& entry,
                                SDDI::ILogicDeviceClientCB* callback)
{
    TCSI_ASSERT(callback != nullptr);
    if (entry.isNull())
        return callback->logicDeviceError();
    // A reader is handed out without looking at the file; a missing file or an unsafe name shows
    // only when readObject returns false.
    callback->logicDeviceReceiveReader(SDDI::CReaderHandle(new CWin32DeviceReader(m_name, entry)));
}

void CWin32FsDevice::openWriter(const SDDI::CEntryHandle& entry,
                                SDDI::ILogicDeviceClientCB* callback)
{
    TCSI_ASSERT(callback != nullptr);
    if (entry.isNull())
        return callback->logicDeviceError();
    // As with readers, an unusable name shows only later, when writeObject returns false.
    callback->logicDeviceReceiveWriter(SDDI::CWriterHandle(new CWin32DeviceWriter(m_name, entry)));
}

void CWin32FsDevice::createInstances()
{
    SDDI::IDeviceMGR* manager = SDDI::IDeviceMGR::getInstance();
    TCSI_ASSERT(manager != nullptr);
    TCSI_ASSERT(g_win32PcCard == nullptr && g_win32EbyPcCard == nullptr);
    g_win32PcCard = new CWin32FsDevice(PC_CARD, false);
    // The count starts at zero, so this reference must be taken before registering: otherwise the
    // first holder to take and drop one would delete the device while the global still points to
    // it.
    g_win32PcCard->addRef();
    manager->registerDevice(g_win32PcCard);
    g_win32EbyPcCard = new CWin32FsDevice(EBY_PC_CARD, true);
    g_win32EbyPcCard->addRef();
    manager->registerDevice(g_win32EbyPcCard);
}

void CWin32FsDevice::deleteInstances()
{
    SDDI::IDeviceMGR* manager = SDDI::IDeviceMGR::getInstance();
    for (CWin32FsDevice** device : {&g_win32PcCard, &g_win32EbyPcCard})
    {
        // Makes a repeated call, or one without createInstances before it, do nothing.
        if (*device == nullptr)
            continue;
        if (manager != nullptr)
            manager->unregisterDevice(*device);
        // The global is cleared before the reference is dropped, so the getters cannot return a
        // device that this release deletes. Without a manager only this reference is given up.
        std::exchange(*device, nullptr)->release();
    }
}

CWin32FsDevice* CWin32FsDevice::getPcCard()
{
    return g_win32PcCard;
}

CWin32FsDevice* CWin32FsDevice::getEbyPcCard()
{
    return g_win32EbyPcCard;
}

} // namespace SDDWin32
