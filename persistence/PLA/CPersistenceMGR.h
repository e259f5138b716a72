// The manager of the persistence subsystem and owner of the "PLA" thread (priority 20, stack
// 9192). Its create phase makes the ZIP file handler and the storage handler, which loads the
// class catalog and binds the archives, and starts the handler's statechart; every persistence
// operation of its interface forwards to the storage handler's request of the same name. The
// phases run on the "PLA" thread; the operations may be called from any thread, the blocking
// ones never from "PLA" itself.
//
// The manager also builds the internal storage devices (the stitch folders below "SEW_DATA",
// the design folders below "EBY_DATA") when it creates its subsystem, registers them with the
// storage device manager at initialisation and unregisters them when termination is prepared.
#pragma once

#include "ExternalSource/PrecompiledHeader/RcHandle.h"
#include "persistence/PLAI/IPersistenceMGR.h"
#include "persistence/SDDI/ILogicDeviceProvider.h"

#include <memory>
#include <vector>

namespace PLA
{

class CStorageHandler;
class CZIPFileHandler;

class CPersistenceMGR : public PLAI::IPersistenceMGR
{
public:
    static constexpr unsigned PRIORITY = 20;
    static constexpr unsigned STACK_SIZE = 9192;
    // The version text the catalog's import file name starts with.
    static constexpr const char* CATALOG_IMPORT_PREFIX = "EmulatorKR7_V28.45.90";

    // The start-up sequence's entry: constructs the manager, has the thread manager give it its
    // thread and registers it as the persistence manager.
    static void create();
    // The recovery of the files the persistence keeps, before any subsystem exists and before
    // anything reads them (the EEPROM image among them): the undo of a store of several sets
    // that a kill or a power cut cut short. Needs the file access factory.
    static void recoverStoredFiles();

    CPersistenceMGR();
    ~CPersistenceMGR() override;

    unsigned getStackSize() const override { return STACK_SIZE; }
    unsigned getPriority() const override { return PRIORITY; }
    void doCreateSubSystem() override;
    bool doResolveRelations() override;
    bool doReadConfiguration() override { return true; }
    void doInitialize(SYMI::CStepTokenPtr token) override;
    void doPrepareTerminate(SYMI::CStepTokenPtr token) override;
    void doTerminate() override {}

    void deleteObject(const std::string& className, uint16_t objId,
                      PLAI::IReceiveDataCB* callback) override;
    PLAI::IStorageHandler* getStorageHandler() override;
    bool hasClass(const char* className) override;
    bool loadObject(SERI::IComplexType* object, const char* className) override;
    bool loadObject(SERI::IComplexType* object) override;
    void selectObject(const std::string& className, uint16_t objId,
                      SERI::IComplexTypeFactory* creator, PLAI::IReceiveDataCB* callback) override;
    void storeObject(SERI::IComplexType* object, PLAI::IReceiveDataCB* callback) override;
    void storeObjectInGroup(SERI::IComplexType* object, uint32_t groupId,
                            PLAI::IReceiveDataCB* callback) override;
    void endStoreGroup(uint32_t groupId) override;
    // Blocks until the class catalog is written.
    virtual bool storeCatalog();

    CStorageHandler* getHandler() const { return m_storageHandler.get(); }
    using DeviceList = std::vector<RcHandle<SDDI::ILogicDeviceProvider>>;
    // The internal storage devices in creation order; empty once termination was prepared.
    const DeviceList& getDevices() const { return m_devices; }
    // Builds the internal storage devices over the handler, in their fixed order.
    static DeviceList createInternalDevices(CStorageHandler* handler);

private:
    CStorageHandler& handler() const;

    bool m_behaviourStarted = false;
    bool m_deviceManagerPresent = false;
    std::unique_ptr<CStorageHandler> m_storageHandler;
    std::unique_ptr<CZIPFileHandler> m_zipFileHandler;
    DeviceList m_devices;
    // The devices registered at initialisation, in list order.
    std::vector<SDDI::ILogicDeviceProvider*> m_registered;
};

} // namespace PLA
