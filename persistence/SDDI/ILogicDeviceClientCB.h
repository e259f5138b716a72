// The requester's side of a logic-device request. Every request that takes a callback is answered
// exactly once, on the "SDD" thread, through one of the operations named after the result
// (logicDeviceError, logicDeviceReceiveEntry, logicDeviceReceiveEntryName,
// logicDeviceReceiveFolder, logicDeviceReceiveReader, logicDeviceReceiveWriter,
// logicDeviceSuccess). logicDeviceCatalogChanged goes only to a device's observers. Callbacks are
// not owned: a requester keeps its callback alive until it has its answer, and an observer until
// its unregistration has been answered with logicDeviceSuccess.
#pragma once

#include "persistence/SDDI/SDDIHandles.h"

#include <string>

namespace SDDI
{

class ILogicDeviceClientCB
{
public:
    virtual ~ILogicDeviceClientCB() = default;

    // A request changed this folder of the device (observers only).
    virtual void logicDeviceCatalogChanged(const CFolderHandle& folder) = 0;
    virtual void logicDeviceError() = 0;
    // The entry created or changed by the request.
    virtual void logicDeviceReceiveEntry(const CEntryHandle& entry);
    // The name made by makeUniqueName.
    virtual void logicDeviceReceiveEntryName(const std::string& name) = 0;
    // The folder created or changed, the root of an opened catalog, or (folder devices of the
    // host) the parent after a folder was deleted.
    virtual void logicDeviceReceiveFolder(const CFolderHandle& folder) = 0;
    virtual void logicDeviceReceiveReader(const CReaderHandle& reader) = 0;
    virtual void logicDeviceReceiveWriter(const CWriterHandle& writer) = 0;
    // Done, with no result.
    virtual void logicDeviceSuccess() = 0;
};

} // namespace SDDI
