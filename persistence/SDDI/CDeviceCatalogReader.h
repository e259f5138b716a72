// Reads the stored object of one catalog entry. Concrete readers come from the devices and reach
// clients only through logicDeviceReceiveReader. Counted (16-bit, atomic); the last release deletes
// it. Used by one thread at a time.
#pragma once

#include "serialisation/SERI/IComplexType.h"

#include <cstdint>

namespace SDDI
{

class CDeviceCatalogReader : public SERI::IComplexType
{
public:
    CDeviceCatalogReader() = default;
    CDeviceCatalogReader(const CDeviceCatalogReader&) = delete;
    CDeviceCatalogReader& operator=(const CDeviceCatalogReader&) = delete;

    const char* getName() const override { return "CDeviceCatalogReader"; }
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }

    // Fills the object from the entry's stored data; true on success.
    virtual bool readObject(SERI::ISerializable* object) = 0;

    void addRef() const;
    void release() const;

private:
    uint16_t m_objectId = 0;
    mutable uint16_t m_refCount = 0;
};

} // namespace SDDI
