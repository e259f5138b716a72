// A machine error: an id, a text and a severity, thrown through the exception manager and
// handed to every registered handler.
//
// Exceptions are made on the general heap with a count of 0 and handed to the manager; from
// then on only references keep them alive: the thrower's inside throwException, the manager's
// while its propagation is queued, each handler's while its own delivery is queued. The count
// changes atomically through the operating-system services, since all those threads hold
// references at once; the last release deletes the exception. dispatch calls the handler's
// operation for the concrete class.
#pragma once

#include "serialisation/EXMI/EExceptionId.h"

#include <cstdint>
#include <string>

namespace EXMI
{

class IExceptionHandler;

class IException
{
public:
    IException(int id, const char* text, int severity);
    // A count other than 0 is a broken invariant.
    virtual ~IException();
    IException(const IException&) = delete;
    IException& operator=(const IException&) = delete;

    // Calls the handler's operation for the class.
    virtual void dispatch(IExceptionHandler& handler) = 0;

    void addRef();
    // The last release deletes the exception.
    void release();

    int getId() const { return m_id; }
    const char* getText() const { return m_text.c_str(); }
    int getSeverity() const { return m_severity; }
    void setText(const char* text) { m_text = text != nullptr ? text : ""; }
    uint16_t getReferenceCount() const;

private:
    int m_id;
    std::string m_text;
    uint16_t m_refCount = 0;
    int m_severity;
};

// The concrete classes are written with this: the class's handler operation for dispatch.
#define EXMI_EXCEPTION_DISPATCH(operation)                                                         \
    void dispatch(::EXMI::IExceptionHandler& handler) override                                     \
    {                                                                                              \
        handler.operation(*this);                                                                  \
    }

} // namespace EXMI
