#include "persistence/SDDI/CDeviceCatalogReader.h"

#include "runtime/OSSI/IOSServiceMGR.h"

namespace SDDI
{

void CDeviceCatalogReader::serializeAttributes(SERI::ISerContext&) {}

void CDeviceCatalogReader::addRef() const
{
    OSSI::interlockedIncrement(m_refCount);
}

void CDeviceCatalogReader::release() const
{
    if (OSSI::interlockedDecrement(m_refCount) == 0)
        delete this;
}

} // namespace SDDI
