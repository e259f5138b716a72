// The hoop descriptions of the machine, loaded on first request and kept for the rest of the
// run. Any thread; one process-wide mutex serialises the requests.
#pragma once

#include "embroidery/HGD/CHoopPtr.h"

namespace HGD
{

// The description of a known hoop id into result, or an empty result: for an unknown id, and
// when the description cannot be loaded from storage (then EXMI::CTAV_DataNotFound is thrown
// through the exception manager, and a later request tries to load it again). Ids 7, 9 and 11
// (107, 109, 111) are the lower, middle and upper part of the large hoop 6 (106).
CHoopPtr& getHoopData(CHoopPtr& result, int hoopId);

// Empties the cache (tests only: descriptions are never dropped while the machine runs).
void clearHoopDataCache();

} // namespace HGD
