#include "parameters/PARI/CMsgPARSaveParameterSettings.h"

#include "persistence/PLAI/IPersistenceMGR.h"

namespace PARI
{

CMsgPARSaveParameterSettings::~CMsgPARSaveParameterSettings()
{
    // The last reference goes after the last receiver's store was answered, so the end is
    // queued behind every store of the group.
    if (!m_grouped.load())
        return;
    if (PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance())
        persistence->endStoreGroup(takeStoreGroup());
}

uint32_t CMsgPARSaveParameterSettings::takeStoreGroup() const
{
    m_grouped.store(true);
    const uint32_t serial = getSerialNumber();
    return serial != 0 ? serial : 1;
}

} // namespace PARI
