// The common part of the machine's internal storage devices: one internal stitch or design
// folder shown as a logic device whose catalog tree comes from stored folder catalogs. The
// device keeps no lists itself: the root node factory holds the list of the catalog that
// contains the device's root folder, and every folder's own factory holds its list; all of them
// reload from storage as needed. Requests arrive on the "SDD" thread (the device automaton);
// each step that needs the storage handler blocks that thread until the "PLA" thread answers.
//
// Names that come from outside (a new entry or folder, a rename) are checked before they reach
// the stored catalog or any path: see FSAI::CNodeName.
#pragma once

#include "persistence/SDDI/CNodePropertySet.h"
#include "persistence/SDDI/ILogicDeviceProvider.h"

#include <cstdint>
#include <memory>
#include <string>

namespace PCC
{
class CCatalogEntry;
class CCatalogFolder;
class IChildNodeFactory;
} // namespace PCC

namespace PLA
{

class CInternalCatalogNodeFactory;
class CStorageHandler;

class CInternalStorage : public SDDI::ILogicDeviceProvider
{
public:
    // The largest capacity assumed while the initial free flash space is not published.
    static constexpr float DEFAULT_CAPACITY_LIMIT = 2400000.0F;

    ~CInternalStorage() override;

    void changeCatalogEntry(const SDDI::CEntryHandle& entry,
                            const SDDI::CNodePropertySetHandle& changes, bool discardData,
                            SDDI::ILogicDeviceClientCB* callback) override;
    void changeCatalogFolder(const SDDI::CFolderHandle& folder,
                             const SDDI::CNodePropertySetHandle& changes,
                             SDDI::ILogicDeviceClientCB* callback) override;
    void createEntry(const char* name, const SDDI::CNodePropertySetHandle& properties,
                     const SDDI::CFolderHandle& folder,
                     SDDI::ILogicDeviceClientCB* callback) override;
    void createFolder(const char* name, const SDDI::CFolderHandle& parent,
                      SDDI::ILogicDeviceClientCB* callback) override;
    void deleteEntry(const char* name, const SDDI::CFolderHandle& folder,
                     SDDI::ILogicDeviceClientCB* callback) override;
    // Deletes an empty folder and its catalog, then stores the class catalog.
    void deleteFolder(const char* name, const SDDI::CFolderHandle& parent,
                      SDDI::ILogicDeviceClientCB* callback) override;
    float getFreeSpace() override;
    float getAvailableSpace() override;
    const std::string& getName() const override { return m_deviceName; }
    float getTotalSpace() override;
    float getCapacity() override;
    void openCatalog(SDDI::ILogicDeviceClientCB* callback) override;
    void openCatalogPF(PARI::IParameterSet* filter, SDDI::ILogicDeviceClientCB* callback) override;
    bool isProvider() override { return true; }
    // Deletes the stored data of the entry; the entry stays in its catalog.
    virtual void deleteEntryData(const SDDI::CEntryHandle& entry) = 0;

    // What the node factories ask of their device.
    const std::string& getCatalogClass() const { return m_catalogClass; }
    uint16_t getParentCatalogId() const { return m_parentCatalogId; }
    const std::string& getParentPath() const { return m_parentPath; }
    SDDI::CNodePropertySet& getPropertyFilter() const { return *m_propertyFilter; }
    const SDDI::CNodePropertySetHandle& getPropertyFilterHandle() const { return m_propertyFilter; }
    CStorageHandler* getStorageHandler() const { return m_storageHandler; }
    // A new object id of the catalog class; 0 when none could be had. Blocks on the "PLA" thread.
    uint16_t assignCatalogObjectId();
    CInternalCatalogNodeFactory& getRootFactory() const { return *m_rootFactory; }

protected:
    // storageHandler must not be null.
    CInternalStorage(const std::string& catalogClass, const std::string& deviceName,
                     uint16_t parentCatalogId, CStorageHandler* storageHandler,
                     const std::string& parentPath);

    // The concrete device makes its root factory in its constructor.
    void setRootFactory(CInternalCatalogNodeFactory* factory);
    // The factory of a folder handle given with a request; null when it has none of ours.
    static CInternalCatalogNodeFactory* factoryOf(const SDDI::CFolderHandle& folder);
    // The decimal number a name starts with, read as the C library would ("  12x" is 12); 0
    // when it starts with none. Never overflows.
    static int32_t leadingNumber(const char* text);
    // The list of the folder's factory, read afresh from storage.
    static void freshChildren(CInternalCatalogNodeFactory& factory);

private:
    void findRoot(SDDI::ILogicDeviceClientCB* callback);

    std::string m_catalogClass;
    uint16_t m_parentCatalogId;
    std::string m_parentPath;
    std::string m_deviceName;
    SDDI::CNodePropertySetHandle m_propertyFilter;
    CStorageHandler* m_storageHandler;
    std::unique_ptr<CInternalCatalogNodeFactory> m_rootFactory;
};

} // namespace PLA
