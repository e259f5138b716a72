// The statechart events of the input pollers, each class from a pool of 8.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMemoryPool.h"
#include "platform/oxf/OMEvent.h"
#include "runtime/SYMI/CStepTokenPtr.h"

namespace UHD
{

class evUHDStart : public OMEventOf<27201>
{
    CMEMORYPOOL_DECLARE(evUHDStart)
};

class evUHDStop : public OMEventOf<27202>
{
    CMEMORYPOOL_DECLARE(evUHDStop)
};

// Carries a copy of the boot or shutdown step's token, released with the event once it has
// been taken: that completes the step.
class evUHDDeinit : public OMEventOf<27203>
{
    CMEMORYPOOL_DECLARE(evUHDDeinit)

public:
    explicit evUHDDeinit(const SYMI::CStepTokenPtr& token) : m_token(token) {}

private:
    SYMI::CStepTokenPtr m_token;
};

} // namespace UHD
