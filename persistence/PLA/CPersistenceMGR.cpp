/*
 * Ties the life of the storage handler and of the internal devices to the phases of a subsystem.
 * create makes the manager and publishes it, doCreateSubSystem builds the handlers and the
 * devices, doInitialize hands the devices to the device manager, and doPrepareTerminate takes them
 * back. Most persistence requests go to the storage handler through handler(), which asserts that
 * it exists, so they may come only after doCreateSubSystem. The devices are given the handler's
 * plain pointer and therefore must not use it after the handler is gone.
 */
#include "persistence/PLA/CPersistenceMGR.h"

#include "persistence/PLA/CArchiveBasedDevice.h"
#include "persistence/PLA/CCatalogLoader.h"
#include "persistence/PLA/CFileBasedDevice.h"
#include "persistence/PLA/CStorageHandler.h"
#include "persistence/PLA/CStoreGroupJournal.h"
#include "persistence/PLA/CZIPFileHandler.h"
#include "persistence/SDDI/IDeviceMGR.h"
#include "runtime/SYMI/CStepToken.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace PLA
{

void CPersistenceMGR::create()
{
    // Where the platform emulator does not set the catalog's import prefix first, the manager
    // sets the same one.
    if (CCatalogLoader::getImportPrefix().empty())
        CCatalogLoader::setImportPrefix(CATALOG_IMPORT_PREFIX);
    auto* manager = new CPersistenceMGR();
    // The thread owner is registered before the manager is published, so that whoever finds the
    // instance finds it with its thread.
    SYMI::registerThreadOwner(manager);
    PLAI::IPersistenceMGR::setInstance(manager);
}

void CPersistenceMGR::recoverStoredFiles()
{
    CStoreGroupJournal::undoUnfinished();
}

CPersistenceMGR::CPersistenceMGR() = default;

CPersistenceMGR::~CPersistenceMGR()
{
    // The devices go first because they were built on the storage handler's plain pointer.
    // doPrepareTerminate normally has emptied the list already.
    m_devices.clear();
    m_storageHandler.reset();
    m_zipFileHandler.reset();
}

void CPersistenceMGR::doCreateSubSystem()
{
    m_zipFileHandler = std::make_unique<CZIPFileHandler>();
    // The handler's constructor loads the class catalog, so the stored classes are known before
    // the statechart starts and before the devices are built.
    m_storageHandler = std::make_unique<CStorageHandler>(getThread());
    // The result is kept for doInitialize, which reports a failed start to the start-up sequence
    // through its token.
    m_behaviourStarted = m_storageHandler->startBehavior();
    TCSI_ASSERT(m_behaviourStarted);
    m_devices = createInternalDevices(m_storageHandler.get());
}

CPersistenceMGR::DeviceList CPersistenceMGR::createInternalDevices(CStorageHandler* handler)
{
    struct SDevice
    {
        bool archive;
        const char* name;
        // Goes up by one with each folder level: 1 for the two top folders, 2 directly below them
        // and 3 below EmbroideryUserDesigns.
        uint16_t parentCatalogId;
        const char* parentPath;
    };
    static constexpr const char* SEW = "INTERN_SEW_STITCHES";
    static constexpr const char* EBY = "INTERN_EBY_DESIGNS";
    static constexpr const char* SEW_FOLDER = "SEW_DATA\\INTERN_SEW_STITCHES";
    static constexpr const char* EBY_FOLDER = "EBY_DATA\\INTERN_EBY_DESIGNS";
    static constexpr const char* USER_FOLDER =
        "EBY_DATA\\INTERN_EBY_DESIGNS\\EmbroideryUserDesigns";
    // The order of the rows is the order of the device list, and so the order in which
    // doInitialize registers the devices.
    static const SDevice table[] = {
        {true, "INTERN_SEW_STITCHES", 1, "SEW_DATA"},
        {true, "SewAlphabets", 2, SEW_FOLDER},
        {true, "Buttonhole", 2, SEW_FOLDER},
        {true, "Decorative", 2, SEW_FOLDER},
        {true, "Quilt", 2, SEW_FOLDER},
        {true, "Practical", 2, SEW_FOLDER},
        {true, "Personal", 2, SEW_FOLDER},
        {true, "MyCombination", 2, SEW_FOLDER},
        {true, "PatternFamilies", 2, SEW_FOLDER},
        {true, "Utility", 2, SEW_FOLDER},
        {true, "ZLT", 2, SEW_FOLDER},
        {false, "INTERN_EBY_DESIGNS", 1, "EBY_DATA"},
        {false, "EmbroideryUserDesigns", 2, EBY_FOLDER},
        {false, "EbyAlphabets", 3, USER_FOLDER},
        {false, "Motifs", 3, USER_FOLDER},
        {false, "MyDesign", 3, USER_FOLDER},
        {false, "EmbroideryTestDesigns", 2, EBY_FOLDER},
        {false, "EmbroideryThreadCharts", 2, EBY_FOLDER},
        {false, "EmbroideryThreadMapping", 2, EBY_FOLDER},
        {true, "SrcFeedDogBalanceStitches", 2, SEW_FOLDER},
        {true, "SrcDurationRunStitches", 2, SEW_FOLDER},
        {true, "PTButtonhole", 2, SEW_FOLDER},
        {true, "PTFeedDogBalanceStitches", 2, SEW_FOLDER},
    };
    DeviceList devices;
    for (const SDevice& row : table)
    {
        // The flag chooses the catalog class together with the device type. The row MyDesign, for
        // example, gives a CFileBasedDevice of class INTERN_EBY_DESIGNS with parent catalog 3 and
        // USER_FOLDER as its parent path.
        if (row.archive)
            devices.emplace_back(new CArchiveBasedDevice(SEW, row.name, row.parentCatalogId,
                                                         handler, row.parentPath));
        else
            devices.emplace_back(
                new CFileBasedDevice(EBY, row.name, row.parentCatalogId, handler, row.parentPath));
    }
    return devices;
}

bool CPersistenceMGR::doResolveRelations()
{
    // A missing device manager is no error: the phase succeeds all the same, and doInitialize then
    // registers nothing.
    m_deviceManagerPresent = SDDI::IDeviceMGR::getInstance() != nullptr;
    return true;
}

void CPersistenceMGR::doInitialize(SYMI::CStepTokenPtr token)
{
    if (!m_behaviourStarted)
    {
        token.get()->fail();
        return;
    }
    SDDI::IDeviceMGR* devices = m_deviceManagerPresent ? SDDI::IDeviceMGR::getInstance() : nullptr;
    if (devices == nullptr)
        return;
    for (const RcHandle<SDDI::ILogicDeviceProvider>& device : m_devices)
    {
        // This reference belongs to m_registered: it keeps the plain pointer there valid until
        // doPrepareTerminate releases it.
        device->addRef();
        devices->registerDevice(device.get());
        m_registered.push_back(device.get());
    }
}

void CPersistenceMGR::doPrepareTerminate(SYMI::CStepTokenPtr)
{
    // The device manager is asked for again because it may be gone by now; the references taken by
    // doInitialize are given back in either case.
    SDDI::IDeviceMGR* devices = SDDI::IDeviceMGR::getInstance();
    for (SDDI::ILogicDeviceProvider* device : m_registered)
    {
        if (devices != nullptr)
            devices->unregisterDevice(device);
        device->release();
    }
    m_registered.clear();
    // The handles in m_devices are dropped only after the loop, so a device still has a reference
    // while it is being unregistered and released.
    m_devices.clear();
}

CStorageHandler& CPersistenceMGR::handler() const
{
    TCSI_ASSERT(m_storageHandler != nullptr);
    return *m_storageHandler;
}

void CPersistenceMGR::deleteObject(const std::string& className, uint16_t objId,
                                   PLAI::IReceiveDataCB* callback)
{
    handler().deleteObject(className, objId, callback);
}

PLAI::IStorageHandler* CPersistenceMGR::getStorageHandler()
{
    // Gives null before the subsystem is created, where handler() would assert.
    return m_storageHandler.get();
}

bool CPersistenceMGR::hasClass(const char* className)
{
    return handler().hasClass(className);
}

bool CPersistenceMGR::loadObject(SERI::IComplexType* object, const char* className)
{
    return handler().loadObject(object, className);
}

bool CPersistenceMGR::loadObject(SERI::IComplexType* object)
{
    return handler().loadObject(object);
}

void CPersistenceMGR::selectObject(const std::string& className, uint16_t objId,
                                   SERI::IComplexTypeFactory* creator,
                                   PLAI::IReceiveDataCB* callback)
{
    handler().selectObject(className, objId, creator, callback);
}

void CPersistenceMGR::storeObject(SERI::IComplexType* object, PLAI::IReceiveDataCB* callback)
{
    handler().storeObject(object, callback);
}

void CPersistenceMGR::storeObjectInGroup(SERI::IComplexType* object, uint32_t groupId,
                                         PLAI::IReceiveDataCB* callback)
{
    handler().storeObjectInGroup(object, groupId, callback);
}

void CPersistenceMGR::endStoreGroup(uint32_t groupId)
{
    // A group ended after the handler went stored what it stored: the handler's end kept it.
    if (m_storageHandler != nullptr)
        m_storageHandler->endStoreGroup(groupId);
}

bool CPersistenceMGR::storeCatalog()
{
    return handler().storeCatalog();
}

} // namespace PLA
