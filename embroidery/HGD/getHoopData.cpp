/*
 * Turns a hoop id into a shared description, read from storage once and then answered from a
 * cache. The id is mapped to a slot, an empty slot is filled under the mutex, and a part id gets
 * the handle of that part inside the large hoop. Handles count references, so a description still
 * held somewhere survives the clearing of the cache.
 */
#include "embroidery/HGD/getHoopData.h"

#include "ExternalSource/PrecompiledHeader/CMutex.h"
#include "embroidery/HGD/CVastoHoop.h"
#include "persistence/PLAI/IPersistenceMGR.h"
#include "serialisation/EXMI/CTAV_DataNotFound.h"
#include "serialisation/EXMI/IExmMGR.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <array>

namespace HGD
{

namespace
{

// One slot per plain id, and one for each large hoop with its parts.
constexpr std::array<int, 14> s_slotIds = {1,   2,   5,   10,  13,  14, 15,
                                           105, 110, 113, 114, 115, 6,  106};

struct CCache
{
    CMutex mutex;
    std::array<CHoopPtr, s_slotIds.size()> slots;
};

CCache& cache()
{
    // Built at the first call, so it does not depend on the order in which static objects are
    // constructed.
    static CCache instance;
    return instance;
}

// The slot's id (the large hoop for its parts), or 0 for an unknown id.
int slotIdOf(int hoopId)
{
    switch (hoopId)
    {
    case 7:
    case 9:
    case 11:
        return 6;
    case 107:
    case 109:
    case 111:
        return 106;
    default:
        for (int id : s_slotIds)
            if (id == hoopId)
                return id;
        return 0;
    }
}

// The search has no end test: the id must be in s_slotIds, as every answer of slotIdOf except 0
// is.
std::size_t slotIndex(int slotId)
{
    std::size_t index = 0;
    while (s_slotIds[index] != slotId)
        ++index;
    return index;
}

bool load(CHoop& hoop)
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    TCSI_ASSERT(persistence != nullptr);
    if (persistence->loadObject(&hoop))
    {
        // The edges are not stored, so they are built before the hoop is shared.
        hoop.computeEdges();
        return true;
    }
    EXMI::IExmMGR* exceptions = EXMI::IExmMGR::getInstance();
    TCSI_ASSERT(exceptions != nullptr);
    exceptions->throwException(
        new EXMI::CTAV_DataNotFound("Unable to load Hoop Data. Data not found.", 1, 1));
    return false;
}

} // namespace

CHoopPtr& getHoopData(CHoopPtr& result, int hoopId)
{
    result.reset();
    const int slotId = slotIdOf(hoopId);
    if (slotId == 0)
        return result;
    CCache& c = cache();
    CMutexGuard guard(c.mutex);
    CHoopPtr& slot = c.slots[slotIndex(slotId)];
    if (slot.isNull())
    {
        CHoopPtr created(slotId == 6 || slotId == 106
                             ? new CVastoHoop(static_cast<uint16_t>(slotId))
                             : new CHoop(static_cast<uint16_t>(slotId)));
        // A description that did not load is neither handed out nor kept: the next request
        // tries again.
        if (!load(*created))
            return result;
        slot = created;
    }
    if (slotId == hoopId)
    {
        result = slot;
        return result;
    }
    // Only part ids get here, and their slots, 6 and 106, are filled with a CVastoHoop, so the
    // cast holds.
    const auto& vasto = static_cast<const CVastoHoop&>(*slot);
    // 7 and 107 both give 7, so one test serves both large hoops.
    const int part = hoopId % 100;
    result = part == 7   ? vasto.getLowerHoop()
             : part == 9 ? vasto.getMiddleHoop()
                         : vasto.getUpperHoop();
    return result;
}

void clearHoopDataCache()
{
    CCache& c = cache();
    CMutexGuard guard(c.mutex);
    for (CHoopPtr& slot : c.slots)
        slot.reset();
}

} // namespace HGD
