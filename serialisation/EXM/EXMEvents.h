// The events of the exception manager's registration server (ids 601 to 607), each from a
// pool named after its class.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMemoryPool.h"
#include "platform/oxf/OMEvent.h"

#include <cstdint>

class OMReactive;

namespace EXMI
{
class IException;
class IExceptionHandler;
} // namespace EXMI

namespace EXM
{

// Carries one reference to a thrown exception; dropping the event (taken, refused or purged)
// lets it go.
class evEXMPropagate : public OMEventOf<601>
{
    CMEMORYPOOL_DECLARE(evEXMPropagate)

public:
    // Takes over one reference the caller holds.
    explicit evEXMPropagate(EXMI::IException* exception) : m_exception(exception) {}
    ~evEXMPropagate() override;
    EXMI::IException* getException() const { return m_exception; }

private:
    EXMI::IException* m_exception;
};

class evEXMRegister : public OMEventOf<602>
{
    CMEMORYPOOL_DECLARE(evEXMRegister)

public:
    explicit evEXMRegister(EXMI::IExceptionHandler* h) : handler(h) {}
    EXMI::IExceptionHandler* handler;
};

class evEXMUnregister : public OMEventOf<603>
{
    CMEMORYPOOL_DECLARE(evEXMUnregister)

public:
    explicit evEXMUnregister(EXMI::IExceptionHandler* h) : handler(h) {}
    EXMI::IExceptionHandler* handler;
};

class evEXMTerminate : public OMEventOf<604>
{
    CMEMORYPOOL_DECLARE(evEXMTerminate)
};

class evEXMLowMemory : public OMEventOf<605>
{
    CMEMORYPOOL_DECLARE(evEXMLowMemory)

public:
    explicit evEXMLowMemory(bool out) : outOfMemory(out) {}
    bool outOfMemory;
};

class evEXMDrainTrace : public OMEventOf<606>
{
    CMEMORYPOOL_DECLARE(evEXMDrainTrace)
};

// Asks for `reply` to be sent to `target` once everything thrown before it was handed on. An
// event dropped untaken (the server ended) still sends its reply, so nobody waits for ever.
class evEXMHandedOn : public OMEventOf<607>
{
    CMEMORYPOOL_DECLARE(evEXMHandedOn)

public:
    evEXMHandedOn(OMReactive* target, OMEvent* reply) : m_target(target), m_reply(reply) {}
    ~evEXMHandedOn() override;
    // Sends the reply (once).
    void answer();

private:
    OMReactive* m_target;
    OMEvent* m_reply;
};

} // namespace EXM
