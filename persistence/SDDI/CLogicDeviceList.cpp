#include "persistence/SDDI/CLogicDeviceList.h"

#include "serialisation/TCSI/assertionFailed.h"

namespace SDDI
{

CLogicDeviceList::CLogicDeviceList(Sequence* devices) : m_devices(devices)
{
    TCSI_ASSERT(devices != nullptr);
}

void CLogicDeviceList::advance(Position& position) const
{
    if (position < m_devices->size())
        ++position;
}

ILogicDevice* CLogicDeviceList::getDevice(Position position) const
{
    return position < m_devices->size() ? (*m_devices)[position] : nullptr;
}

} // namespace SDDI
