// A folder of the current folder seen as a storage device: the memory cards of the simulated
// machine, "PC_CARD" (every file) and "EBY_PC_CARD" (the embroidery card: design files with
// their colour information). Sub-folders become catalog folders, files catalog entries, which
// clients list, create, delete, read and write through the device.
//
// Whether the device serves at all is decided once, when it is made: a device whose folder was
// missing then answers every opening of its catalog with an error. Each opening makes a new
// root over a new factory (CWin32FsNodeFactory), which reads the folder afresh on every
// listing. Names given by the user are checked as single path components before they reach a
// path.
//
// Requests arrive on the "SDD" thread through the device automaton and are answered through
// the client callback before they return. The two devices live in process-wide pointers from
// createInstances (start-up, after the storage device manager exists) to deleteInstances.
#pragma once

#include "persistence/SDDI/ILogicDeviceProvider.h"
#include "persistence/SDDI/SDDIHandles.h"

#include "persistence/FSAI/IFileEnumerator.h"

#include <string>

namespace PCC
{
class CCatalogNode;
}

namespace SDDWin32
{

class CWin32FsDevice : public SDDI::ILogicDeviceProvider
{
public:
    static constexpr const char* PC_CARD = "PC_CARD";
    static constexpr const char* EBY_PC_CARD = "EBY_PC_CARD";

    // name: the device's name and its folder in the current folder. The file access factory
    // must exist.
    CWin32FsDevice(const std::string& name, bool designFiles);
    ~CWin32FsDevice() override;

    void changeCatalogEntry(const SDDI::CEntryHandle& entry,
                            const SDDI::CNodePropertySetHandle& changes, bool discardData,
                            SDDI::ILogicDeviceClientCB* callback) override;
    void createEntry(const char* name, const SDDI::CNodePropertySetHandle& properties,
                     const SDDI::CFolderHandle& folder,
                     SDDI::ILogicDeviceClientCB* callback) override;
    void createFolder(const char* name, const SDDI::CFolderHandle& parent,
                      SDDI::ILogicDeviceClientCB* callback) override;
    void deleteEntry(const char* name, const SDDI::CFolderHandle& folder,
                     SDDI::ILogicDeviceClientCB* callback) override;
    // Answers the parent folder on success.
    void deleteFolder(const char* name, const SDDI::CFolderHandle& parent,
                      SDDI::ILogicDeviceClientCB* callback) override;
    // Free and total bytes of the current folder's drive.
    float getFreeSpace() override;
    const std::string& getName() const override { return m_name; }
    float getTotalSpace() override;
    // A name of the form a<n> (a<n>.exp on the embroidery card) that no file of the folder
    // carries, in any letter case; on the embroidery card neither its colour companion.
    void makeUniqueName(const SDDI::CFolderHandle& folder,
                        SDDI::ILogicDeviceClientCB* callback) override;
    void openCatalog(SDDI::ILogicDeviceClientCB* callback) override;
    // The filter's parameters replace the device filter's, which every tree opened this way
    // shares; a null filter counts as an empty one.
    void openCatalogPF(PARI::IParameterSet* filter, SDDI::ILogicDeviceClientCB* callback) override;
    void openReader(const SDDI::CEntryHandle& entry, SDDI::ILogicDeviceClientCB* callback) override;
    void openWriter(const SDDI::CEntryHandle& entry, SDDI::ILogicDeviceClientCB* callback) override;
    bool isProvider() override { return true; }

    // The file of an entry named name that sits where node sits (the folder path of node's
    // parent): the device folder, the folder path and the name joined by "\". Empty when the
    // name or a folder on the path is not a safe path component.
    static std::string entryFileName(const std::string& deviceFolder, const PCC::CCatalogNode& node,
                                     const std::string& name);

    // Start-up: makes both devices and registers them with the storage device manager.
    static void createInstances();
    // Teardown: unregisters both and drops the references held since start-up.
    static void deleteInstances();
    static CWin32FsDevice* getPcCard();
    static CWin32FsDevice* getEbyPcCard();

private:
    void openRoot(const SDDI::CNodePropertySetHandle& filter, SDDI::ILogicDeviceClientCB* callback);

    RcHandle<FSAI::IFileEnumerator> m_probe;
    bool m_designFiles;
    std::string m_name;
    SDDI::CNodePropertySetHandle m_filter;
};

// The start-up sequence's names for createInstances and deleteInstances.
inline void createDevices()
{
    CWin32FsDevice::createInstances();
}
inline void destroyDevices()
{
    CWin32FsDevice::deleteInstances();
}

} // namespace SDDWin32
