// Where the message system learns which framework thread the caller runs on and how urgent a
// thread is.
//
// Senders and receivers are bound to the thread that constructs them, and receivers are ordered
// by that thread's priority. In the machine the thread manager answers both questions (its
// registry by operating-system thread id); a test installs a directory of its own so it can
// place receivers on threads of chosen priorities without booting the thread manager.
#pragma once

#include <cstdint>

class OMThread;

namespace MSGI
{

class IThreadDirectory
{
public:
    virtual ~IThreadDirectory() = default;

    // The framework thread that runs on the operating-system thread, or null.
    virtual OMThread* findThread(uint32_t osThreadId) = 0;
    // The thread's operating-system priority; receivers compare it as an unsigned number.
    virtual uint32_t getThreadPriority(uint32_t osThreadId) = 0;

    // Null restores the thread manager as the directory.
    static void setInstance(IThreadDirectory* directory);
    static IThreadDirectory& getInstance();

    // The calling thread's operating-system id.
    static uint32_t getCurrentThreadId();
    // The framework's main thread (the dispatcher's): no sender or receiver may live there.
    static bool isFrameworkMainThread(const OMThread* thread);
};

} // namespace MSGI
