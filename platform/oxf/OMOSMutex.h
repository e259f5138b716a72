// The framework's operating-system mutex: recursive, so the holding thread may lock it again.
// Any thread.
#pragma once

#include <mutex>
#include <pthread.h>

class OMOSMutex
{
public:
    OMOSMutex() = default;
    // The standard mutex never tells the system it is gone; saying so keeps race detectors from
    // taking a later mutex at this address for this one.
    ~OMOSMutex() { pthread_mutex_destroy(m_mutex.native_handle()); }
    OMOSMutex(const OMOSMutex&) = delete;
    OMOSMutex& operator=(const OMOSMutex&) = delete;

    void lock() { m_mutex.lock(); }
    void unlock() { m_mutex.unlock(); }
    bool tryLock() { return m_mutex.try_lock(); }

private:
    std::recursive_mutex m_mutex;
};
