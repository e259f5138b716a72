/*
 * Looks up, changes and lists trace zones by walking the process-wide zone list afresh on each
 * call, keeping no state of its own.
 */
#include "serialisation/TCS/CTraceZoneControl.h"

#include "serialisation/TCSI/CTraceZone.h"

namespace TCS
{

using TCSI::CTraceZone;

void CTraceZoneControl::getZoneName(std::string& out, uint32_t id) const
{
    CMutexGuard guard(CTraceZone::getZoneListMutex());
    for (const CTraceZone* zone : CTraceZone::getZoneList())
    {
        if (zone->getId() == id)
        {
            // Copied into the caller's string under the mutex, so the result no longer depends on
            // the zone.
            out = zone->getName();
            return;
        }
    }
    out = "???";
}

void CTraceZoneControl::resetLevels()
{
    CMutexGuard guard(CTraceZone::getZoneListMutex());
    for (CTraceZone* zone : CTraceZone::getZoneList())
        zone->resetLevel();
}

void CTraceZoneControl::setLevel(uint32_t id, int level)
{
    CMutexGuard guard(CTraceZone::getZoneListMutex());
    for (CTraceZone* zone : CTraceZone::getZoneList())
    {
        if (zone->getId() == id)
        {
            zone->setLevel(level);
            // A later zone sharing this id keeps its level; setAllLevels would change both.
            return;
        }
    }
}

void CTraceZoneControl::setAllLevels(int level)
{
    CMutexGuard guard(CTraceZone::getZoneListMutex());
    for (CTraceZone* zone : CTraceZone::getZoneList())
        zone->setLevel(level);
}

void CTraceZoneControl::writeZones(BTI::ITypedWriter& writer) const
{
    // Held across the writer's calls too, so a slow writer delays the other users of the list. No
    // count or end mark is written.
    CMutexGuard guard(CTraceZone::getZoneListMutex());
    for (const CTraceZone* zone : CTraceZone::getZoneList())
    {
        writer.write(zone->getId());
        writer.write(zone->getName());
        writer.write(static_cast<uint32_t>(zone->getLevel()));
    }
}

} // namespace TCS
