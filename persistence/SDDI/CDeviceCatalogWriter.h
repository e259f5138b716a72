// Writes the stored object of one catalog entry. Concrete writers come from the devices and reach
// clients only through logicDeviceReceiveWriter. Counted (16-bit, atomic); the last release deletes
// it. Used by one thread at a time.
#pragma once

#include "serialisation/SERI/IComplexType.h"

#include <cstdint>

namespace SDDI
{

class CDeviceCatalogWriter : public SERI::IComplexType
{
public:
    CDeviceCatalogWriter() = default;
    CDeviceCatalogWriter(const CDeviceCatalogWriter&) = delete;
    CDeviceCatalogWriter& operator=(const CDeviceCatalogWriter&) = delete;

    const char* getName() const override { return "CDeviceCatalogWriter"; }
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }

    // Stores the object as the entry's data; true on success.
    virtual bool writeObject(SERI::ISerializable* object) = 0;

    void addRef() const;
    void release() const;

private:
    uint16_t m_objectId = 0;
    mutable uint16_t m_refCount = 0;
};

} // namespace SDDI
