#include "machine_control/MAC/CMaintenanceWatchDog.h"

#include "machine_control/MAC/MACTraceZone.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterLayer.h"
#include "persistence/PLAI/CAccessSynch.h"
#include "persistence/PLAI/IPersistenceMGR.h"
#include "serialisation/SERI/Declare.h"

namespace MAC
{

namespace
{

int32_t lastPublished(int id)
{
    const PARI::CParameterPtr parameter = PARI::CMsgPARParameterChanged::getLastParameter(id);
    if (parameter.isNull() || !parameter->hasNumericValue(PARI::TEMP, true))
        return 0;
    return parameter->getValue(PARI::TEMP, true)->getLong();
}

} // namespace

CMaintenanceWatchDog::CMaintenanceWatchDog() = default;

void CMaintenanceWatchDog::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "LubricationStitchInterval", m_settings.lubricationStitchInterval);
    SERI::declare(context, "LubricationWarningCount", m_settings.lubricationWarningCount);
    SERI::declare(context, "LubricationWarningLimit", m_settings.lubricationWarningLimit);
    SERI::declare(context, "ServiceStitchInterval", m_settings.serviceStitchInterval);
    SERI::declare(context, "ServiceWarningCount", m_settings.serviceWarningCount);
    SERI::declare(context, "ServiceWarningLimit", m_settings.serviceWarningLimit);
}

bool CMaintenanceWatchDog::load()
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    const bool loaded = persistence != nullptr && persistence->loadObject(this);
    checkLimits();
    return loaded;
}

void CMaintenanceWatchDog::checkLimits()
{
    const SSettings defaults;
    if (m_settings.serviceWarningLimit < 1)
    {
        traceError("MAC_CMaintenanceWatchDog: ServiceWarningLimit below 1 refused, using " +
                   std::to_string(defaults.serviceWarningLimit));
        m_settings.serviceWarningLimit = defaults.serviceWarningLimit;
    }
    if (m_settings.lubricationWarningLimit < 1)
    {
        traceError("MAC_CMaintenanceWatchDog: LubricationWarningLimit below 1 refused, using " +
                   std::to_string(defaults.lubricationWarningLimit));
        m_settings.lubricationWarningLimit = defaults.lubricationWarningLimit;
    }
}

bool CMaintenanceWatchDog::store()
{
    ++m_storeCount;
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    if (persistence == nullptr)
    {
        traceError("MAC_CMaintenanceWatchDog: no persistence manager, not stored");
        return false;
    }
    PLAI::CAccessSynch synch;
    persistence->storeObject(this, &synch);
    synch.wait();
    return synch.isSucceeded();
}

void CMaintenanceWatchDog::publish(int id, int32_t value)
{
    m_sender.send(PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value))));
}

void CMaintenanceWatchDog::check()
{
    if (m_checkDone)
        return;
    m_checkDone = true;
    checkLimits();
    SSettings& s = m_settings;
    const int32_t since = lastPublished(SINCE_MAINTENANCE_ID);
    const int32_t sinceLubrication = lastPublished(SINCE_LUBRICATION_ID);
    const auto serviceInterval = static_cast<int32_t>(s.serviceStitchInterval);
    const auto lubricationInterval = static_cast<int32_t>(s.lubricationStitchInterval);

    int32_t d = since - static_cast<int32_t>(s.serviceWarningCount / s.serviceWarningLimit + 1) *
                            serviceInterval;
    if (d < 0 && since > 3 * serviceInterval)
        d = since - serviceInterval;
    if (d > 0)
    {
        publish(OVER_MAINTENANCE_ID, since - serviceInterval);
        ++s.serviceWarningCount;
        store();
    }
    else
    {
        const int32_t e =
            sinceLubrication -
            static_cast<int32_t>(s.lubricationWarningCount / s.lubricationWarningLimit + 1) *
                lubricationInterval;
        if (e > 0)
        {
            publish(OVER_LUBRICATION_ID, sinceLubrication - lubricationInterval);
            ++s.lubricationWarningCount;
            store();
        }
    }
    if (since < serviceInterval && s.serviceWarningCount != 0)
    {
        s.serviceWarningCount = 0;
        store();
    }
    if (sinceLubrication < lubricationInterval && s.lubricationWarningCount != 0)
    {
        s.lubricationWarningCount = 0;
        store();
    }
}

} // namespace MAC
