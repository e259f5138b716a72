// The exception manager's interface ("EXM"): the one way for a machine error to reach its
// handlers, the system manager's fatal handling and the user interface.
//
// Components throw exceptions from any thread with throwException; handlers register and
// unregister from any thread, the change taking effect on the manager's thread. The registered
// manager is found with getInstance, which, like every subsystem interface, also tells the
// system manager that the caller depends on the exception manager.
#pragma once

#include "runtime/SYMI/ISubSystemMGR.h"

class OMEvent;
class OMReactive;

namespace EXMI
{

class IAbortHandler;
class IException;
class IExceptionHandler;

class IExmMGR : public SYMI::ISubSystemMGR
{
public:
    // Forgets the registered manager when it is this one.
    ~IExmMGR() override;

    const char* getName() const override { return "EXM"; }

    // True once a fatal exception was thrown or the heap ran out.
    virtual bool hasFatalError() = 0;
    // Registration is posted to the manager's thread; a handler registered twice is called
    // once. A null handler is a broken invariant. Call after the manager's first boot phase.
    virtual void registerHandler(IExceptionHandler* handler) = 0;
    virtual void setAbortHandler(IAbortHandler* handler) = 0;
    // Any thread. Takes the exception (count 0) and lets it go before returning; a fatal one
    // has started the system's fatal handling by then. Null is a broken invariant.
    virtual void throwException(IException* exception) = 0;
    virtual void unregisterHandler(IExceptionHandler* handler) = 0;
    virtual void clearAbortHandler() = 0;
    // Removes the handler at once, also from registrations still on their way: once it returns
    // the manager never calls the handler again. For handlers that are being destroyed; any
    // thread but the manager's own inside a delivery.
    virtual void unregisterHandlerNow(IExceptionHandler* handler) { unregisterHandler(handler); }
    // Any thread: sends `reply` to `target` once every exception thrown before the call has
    // been handed on, so a thrower of many can wait for its reports instead of flooding the
    // manager. A manager that hands on at once answers at once; a refused reply is disposed.
    virtual void notifyWhenHandedOn(OMReactive* target, OMEvent* reply);

    // A null manager or a second registration is a broken invariant; registers the manager
    // with the system manager when one exists.
    static void setInstance(IExmMGR* manager);
    // The registered manager or null; reports the caller's relation to the system manager.
    static IExmMGR* getInstance();
    // The same without the report (runtime hooks, teardown).
    static IExmMGR* findInstance();
};

} // namespace EXMI
