// The events of the presser foot recognition (ids 4001 and 4002). evPFRKR7DoTerminate carries a
// copy of the terminate step's token, which completes once the event has been handled and
// destroyed (pool of 2). evPFRKR7OnLengthMeasurementSystemValueChanged carries a value of the
// length measurement into the recognition's thread (pool of 8; getUsedCount tells the blocks
// in use, posted and not yet handled).
#pragma once

#include "ExternalSource/PrecompiledHeader/CMemoryPool.h"
#include "platform/oxf/OMEvent.h"
#include "runtime/SYMI/CStepTokenPtr.h"

#include <cstdint>

namespace PFRKR7
{

class evPFRKR7DoTerminate : public OMEventOf<4001>
{
    CMEMORYPOOL_DECLARE(evPFRKR7DoTerminate)

public:
    static constexpr const char* eventName = "evPFRKR7DoTerminate";
    static constexpr uint16_t POOL_BLOCKS = 2;

    explicit evPFRKR7DoTerminate(const SYMI::CStepTokenPtr& t) : token(t) {}
    static int getUsedCount() { return getPoolUsedCount(); }

    SYMI::CStepTokenPtr token;
};

class evPFRKR7OnLengthMeasurementSystemValueChanged : public OMEventOf<4002>
{
    CMEMORYPOOL_DECLARE(evPFRKR7OnLengthMeasurementSystemValueChanged)

public:
    static constexpr const char* eventName = "evPFRKR7OnLengthMeasurementSystemValueChanged";
    static constexpr uint16_t POOL_BLOCKS = 8;

    explicit evPFRKR7OnLengthMeasurementSystemValueChanged(int32_t v) : value(v) {}
    static int getUsedCount() { return getPoolUsedCount(); }

    int32_t value;
};

} // namespace PFRKR7
