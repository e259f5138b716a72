// The events of the lower-thread package (ids 5001 to 5013), shared by the lower thread
// observer and the thread break detection. Each class takes its objects from a pool named
// after the class (8 blocks, evLTOReset 16) and from the heap when the pool is empty;
// getNrOfInstances tells how many are in use. The four mode events carry a copy of the step
// token of the boot or mode-change step, which completes once the event has been handled and
// destroyed.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMemoryPool.h"
#include "platform/oxf/OMEvent.h"
#include "runtime/SYMI/CStepTokenPtr.h"

// An event class of the package without data.
#define LTOKR7_EVENT(Name, Id)                                                                     \
    class Name : public OMEventOf<Id>                                                              \
    {                                                                                              \
        CMEMORYPOOL_DECLARE(Name)                                                                  \
                                                                                                   \
    public:                                                                                        \
        static constexpr const char* eventName = #Name;                                            \
        static int getNrOfInstances() { return getPoolUsedCount(); }                               \
    }

// An event class of the package that holds a step token until it is destroyed.
#define LTOKR7_TOKEN_EVENT(Name, Id)                                                               \
    class Name : public OMEventOf<Id>                                                              \
    {                                                                                              \
        CMEMORYPOOL_DECLARE(Name)                                                                  \
                                                                                                   \
    public:                                                                                        \
        static constexpr const char* eventName = #Name;                                            \
        static int getNrOfInstances() { return getPoolUsedCount(); }                               \
        explicit Name(const SYMI::CStepTokenPtr& t) : token(t) {}                                  \
        SYMI::CStepTokenPtr token;                                                                 \
    }

namespace LTOKR7
{

LTOKR7_TOKEN_EVENT(evLTODeInit, 5001);
LTOKR7_TOKEN_EVENT(evLTOEnterLocked, 5002);
LTOKR7_TOKEN_EVENT(evLTOEnterOperational, 5003);
LTOKR7_TOKEN_EVENT(evLTOEnterService, 5004);
LTOKR7_EVENT(evLTOActivate, 5005);
LTOKR7_EVENT(evLTODeactivate, 5006);
LTOKR7_EVENT(evLTOReset, 5007);
LTOKR7_EVENT(evLTOStart, 5008);
LTOKR7_EVENT(evLTOMainDriveStarted, 5009);
LTOKR7_EVENT(evLTOMainDriveStopped, 5010);
LTOKR7_EVENT(evLTOReceiveTimer, 5012);
LTOKR7_EVENT(evLTOIgnoreStitches, 5013);

} // namespace LTOKR7
