#include "persistence/SDDI/CDeviceCatalogWriter.h"

#include "runtime/OSSI/IOSServiceMGR.h"

namespace SDDI
{

void CDeviceCatalogWriter::serializeAttributes(SERI::ISerContext&) {}

void CDeviceCatalogWriter::addRef() const
{
    OSSI::interlockedIncrement(m_refCount);
}

void CDeviceCatalogWriter::release() const
{
    if (OSSI::interlockedDecrement(m_refCount) == 0)
        delete this;
}

} // namespace SDDI
