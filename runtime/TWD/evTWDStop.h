// Stops a thread parasite on its watched thread (id 3001). Carries a copy of the stop token,
// released when the event is deleted after it was taken, so the token completes once every
// watched thread has taken its stop.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMemoryPool.h"
#include "platform/oxf/OMEvent.h"
#include "runtime/SYMI/CStepTokenPtr.h"

namespace TWD
{

class evTWDStop : public OMEventOf<3001>
{
    CMEMORYPOOL_DECLARE(evTWDStop)

public:
    explicit evTWDStop(const SYMI::CStepTokenPtr& token) : m_token(token) {}

private:
    SYMI::CStepTokenPtr m_token;
};

} // namespace TWD
