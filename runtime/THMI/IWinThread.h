// The provider of the window thread: the one thread that runs the GUI library, the host window
// and every owner that wants it (the user interface, the window host, the simulator panel).
// Implemented by the window host; the start-up sequence registers it before the thread manager
// exists and stops it during teardown.
#pragma once

class OMThread;

namespace THMI
{

class IWinThread
{
public:
    virtual ~IWinThread() = default;

    // The window thread; started on the first call.
    virtual OMThread* getThread() = 0;
    virtual void stop() = 0;

    // A null provider or a second registration is a broken invariant.
    static void setInstance(IWinThread* winThread);
    // Broken invariant when none is registered.
    static IWinThread* getInstance();
    static bool hasInstance();
    // Stops the registered provider and forgets it without deleting it; broken invariant when
    // none is registered.
    static void stopInstance();
};

} // namespace THMI
