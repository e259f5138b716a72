// Reads the stored object of one entry of an internal stitch folder: the object of the entry's
// class (its TAV_PERSISTENT_CLASS_NAME, else its folder's name) under the entry's object id,
// through the storage handler (blocking; never on the "PLA" thread).
#pragma once

#include "persistence/SDDI/CDeviceCatalogReader.h"
#include "persistence/SDDI/SDDIHandles.h"

#include <cstdint>
#include <string>

namespace PLA
{

class CStorageHandler;

class CArchiveBasedDeviceReader : public SDDI::CDeviceCatalogReader
{
public:
    // handler and entry are required, and the entry must carry an object id.
    CArchiveBasedDeviceReader(CStorageHandler* handler, const SDDI::CEntryHandle& entry);

    const char* getName() const override { return "ARCHIVE_BASESD_DEVICE_READER"; }
    void serializeAttributes(SERI::ISerContext& context) override;
    // False for an object that is not a complex type.
    bool readObject(SERI::ISerializable* object) override;

private:
    std::string m_className;
    uint16_t m_objectId;
    std::string m_fileName;
    CStorageHandler* m_storageHandler;
};

} // namespace PLA
