// The event of the presser foot's overlift switch (id 12601): the foot position counter's value
// and the switch state read when the switch changed. The position measurement posts it to itself
// from the input's thread; its objects come from a pool of 100 named "evPFPFootOverlift", whose
// blocks in use (posted, not yet handled) getUsedCount tells.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMemoryPool.h"
#include "platform/oxf/OMEvent.h"

#include <cstdint>

namespace PFPKR7
{

class evPFPFootOverlift : public OMEventOf<12601>
{
    CMEMORYPOOL_DECLARE(evPFPFootOverlift)

public:
    static constexpr const char* eventName = "evPFPFootOverlift";
    static constexpr uint16_t POOL_BLOCKS = 100;

    evPFPFootOverlift(int32_t count, bool overlift) : count(count), overlift(overlift) {}
    static int getUsedCount() { return getPoolUsedCount(); }

    int32_t count;
    bool overlift;
};

} // namespace PFPKR7
