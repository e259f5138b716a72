#include "ExternalSource/PrecompiledHeader/CSpinLock.h"

#include <thread>

void CSpinLock::wait()
{
    for (unsigned spins = 0;; ++spins)
    {
        // Reads until the lock looks free, so waiting threads do not take the line from the
        // holder with writes.
        while (m_held.load(std::memory_order_relaxed))
        {
            if (spins < 64)
            {
#if defined(__x86_64__) || defined(__i386__)
                __builtin_ia32_pause();
#endif
                ++spins;
            }
            else
            {
                std::this_thread::yield();
            }
        }
        if (!m_held.exchange(true, std::memory_order_acquire))
            return;
    }
}
