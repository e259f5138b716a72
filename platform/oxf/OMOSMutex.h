// The framework's operating-system mutex: recursive, so the holding thread may lock it again.
// Any thread.
#pragma once

#include <mutex>

class OMOSMutex
{
public:
    OMOSMutex() = default;
    OMOSMutex(const OMOSMutex&) = delete;
    OMOSMutex& operator=(const OMOSMutex&) = delete;

    void lock() { m_mutex.lock(); }
    void unlock() { m_mutex.unlock(); }
    bool tryLock() { return m_mutex.try_lock(); }

private:
    std::recursive_mutex m_mutex;
};
