// Stores an object as the data of one entry of an internal stitch folder, under the entry's
// class and object id, through the storage handler (blocking; never on the "PLA" thread). The
// archive writes a new record before it gives up the old one.
#pragma once

#include "persistence/SDDI/CDeviceCatalogWriter.h"
#include "persistence/SDDI/SDDIHandles.h"

#include <cstdint>
#include <string>

namespace PLA
{

class CStorageHandler;

class CArchiveBasedDeviceWriter : public SDDI::CDeviceCatalogWriter
{
public:
    // handler and entry are required, and the entry must carry an object id.
    CArchiveBasedDeviceWriter(CStorageHandler* handler, const SDDI::CEntryHandle& entry);

    const char* getName() const override { return "ARCHIVE_BASESD_DEVICE_WRITER"; }
    void serializeAttributes(SERI::ISerContext& context) override;
    // False for an object that is not a complex type, or an entry with object id 0.
    bool writeObject(SERI::ISerializable* object) override;

private:
    std::string m_className;
    // The entry's name: the import file its reader looks for.
    std::string m_fileName;
    uint16_t m_objectId;
    CStorageHandler* m_storageHandler;
};

} // namespace PLA
