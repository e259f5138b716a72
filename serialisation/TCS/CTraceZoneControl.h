// The trace controller's hands on the zone list: find a zone's name by id, change levels, and
// write the list for a monitor. Every operation holds the zone-list mutex while it walks the
// list, so it may be called from any thread.
#pragma once

#include "serialisation/BTI/ITypedWriter.h"

#include <cstdint>
#include <string>

namespace TCS
{

class CTraceZoneControl
{
public:
    // The name of the first zone with that id; "???" when there is none.
    void getZoneName(std::string& out, uint32_t id) const;
    // Every zone's current level becomes its configured level.
    void resetLevels();
    // Sets the current level of the first zone with that id; nothing when none has it.
    void setLevel(uint32_t id, int level);
    void setAllLevels(int level);
    // For each zone in list order: the id (uint32), the name (text), the current level (uint32).
    void writeZones(BTI::ITypedWriter& writer) const;
};

} // namespace TCS
