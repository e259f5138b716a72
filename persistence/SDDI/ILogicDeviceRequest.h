// The request interface that logic devices (what clients call) and their providers (what does
// the work) share. On a device every request is queued to the "SDD" thread and returns at once;
// on a provider it runs on the "SDD" thread and gives its one answer through the client callback
// before it returns. The space queries answer at once, in bytes.
#pragma once

#include "persistence/SDDI/SDDIHandles.h"

#include <string>

namespace PARI
{
class IParameterSet;
}

namespace SDDI
{

class ILogicDeviceClientCB;

class ILogicDeviceRequest
{
public:
    // What a provider keeps back of the medium's free space for itself.
    static constexpr float SPACE_RESERVE = 300000.0F;

    virtual ~ILogicDeviceRequest() = default;

    // Applies the changes to the entry (a name change renames it); with discardData the entry's
    // stored data goes too, the entry stays. Answer: the changed entry, or an error.
    virtual void changeCatalogEntry(const CEntryHandle& entry,
                                    const CNodePropertySetHandle& changes, bool discardData,
                                    ILogicDeviceClientCB* callback) = 0;
    // Answer: the changed folder, or an error. The default changes nothing and answers an error.
    virtual void changeCatalogFolder(const CFolderHandle& folder,
                                     const CNodePropertySetHandle& changes,
                                     ILogicDeviceClientCB* callback);
    // properties: the new entry's initial properties, may be empty. Answer: the entry, or an error.
    virtual void createEntry(const char* name, const CNodePropertySetHandle& properties,
                             const CFolderHandle& folder, ILogicDeviceClientCB* callback) = 0;
    // Answer: the new folder, or an error.
    virtual void createFolder(const char* name, const CFolderHandle& parent,
                              ILogicDeviceClientCB* callback) = 0;
    // Answer: success, or an error.
    virtual void deleteEntry(const char* name, const CFolderHandle& folder,
                             ILogicDeviceClientCB* callback) = 0;
    // Answer: success (or the parent folder), or an error.
    virtual void deleteFolder(const char* name, const CFolderHandle& parent,
                              ILogicDeviceClientCB* callback) = 0;
    // Free bytes of the medium.
    virtual float getFreeSpace() = 0;
    // Bytes still available to the device: by default the free space less the reserve, -1 when
    // that is below 0.
    virtual float getAvailableSpace();
    virtual const std::string& getName() const = 0;
    // Total bytes of the medium.
    virtual float getTotalSpace() = 0;
    // Bytes the device may hold in all; by default the total space.
    virtual float getCapacity();
    // Answer: a name that no child of the folder carries, or an error.
    virtual void makeUniqueName(const CFolderHandle& folder, ILogicDeviceClientCB* callback) = 0;
    // Answer: the root folder, or an error.
    virtual void openCatalog(ILogicDeviceClientCB* callback) = 0;
    // As openCatalog, with only the entries that match every parameter of the filter listed.
    virtual void openCatalogPF(PARI::IParameterSet* filter, ILogicDeviceClientCB* callback) = 0;
    // Answer: a reader on the entry's stored object, or an error.
    virtual void openReader(const CEntryHandle& entry, ILogicDeviceClientCB* callback) = 0;
    // Answer: a writer on the entry, or an error.
    virtual void openWriter(const CEntryHandle& entry, ILogicDeviceClientCB* callback) = 0;
};

} // namespace SDDI
