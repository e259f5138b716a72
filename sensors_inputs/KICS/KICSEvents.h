// The events of the key input control's chart, each class from a pool of 8.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMemoryPool.h"
#include "platform/oxf/OMEvent.h"
#include "runtime/SYMI/CStepTokenPtr.h"

namespace KICS
{

class evKICSTerminate : public OMEventOf<15401>
{
    CMEMORYPOOL_DECLARE(evKICSTerminate)
};

// Carries the manager's termination step: it completes once the control has left the bus.
class evKICSPrepareTerminate : public OMEventOf<15402>
{
    CMEMORYPOOL_DECLARE(evKICSPrepareTerminate)

public:
    explicit evKICSPrepareTerminate(const SYMI::CStepTokenPtr& token) : m_token(token) {}

private:
    SYMI::CStepTokenPtr m_token;
};

} // namespace KICS
