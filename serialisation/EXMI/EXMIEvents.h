// The events of the handler automaton (ids 11601 and 11602), each from a pool of its own.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMemoryPool.h"
#include "platform/oxf/OMEvent.h"

namespace EXMI
{

class IException;

// Carries one reference to an exception to the handler's thread; dropping the event (taken,
// refused or purged) lets the reference go.
class evEXMIException : public OMEventOf<11601>
{
    CMEMORYPOOL_DECLARE(evEXMIException)

public:
    // Takes over one reference the caller holds.
    explicit evEXMIException(IException* exception) : m_exception(exception) {}
    ~evEXMIException() override;

    IException* getException() const { return m_exception; }

private:
    IException* m_exception;
};

class evEXMITerminate : public OMEventOf<11602>
{
    CMEMORYPOOL_DECLARE(evEXMITerminate)
};

} // namespace EXMI
