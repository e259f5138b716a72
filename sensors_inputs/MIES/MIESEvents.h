// The events of the manual increment encoder's chart, each class from a pool of 8.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMemoryPool.h"
#include "platform/oxf/OMEvent.h"
#include "runtime/SYMI/CStepTokenPtr.h"

namespace MIES
{

// Carries the manager's termination step: it completes once every encoder has left the bus.
class evMIESPrepareTerminate : public OMEventOf<16201>
{
    CMEMORYPOOL_DECLARE(evMIESPrepareTerminate)

public:
    explicit evMIESPrepareTerminate(const SYMI::CStepTokenPtr& token) : m_token(token) {}

private:
    SYMI::CStepTokenPtr m_token;
};

class evMIESTerminate : public OMEventOf<16202>
{
    CMEMORYPOOL_DECLARE(evMIESTerminate)
};

} // namespace MIES
