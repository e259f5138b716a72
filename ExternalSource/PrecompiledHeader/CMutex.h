// A mutex of the framework's operating-system layer, locked only through CMutexGuard.
// Recursive; usable from any thread.
#pragma once

#include "platform/oxf/OMOSMutex.h"

#include <memory>

class CMutex
{
public:
    CMutex();
    ~CMutex();
    CMutex(const CMutex&) = delete;
    CMutex& operator=(const CMutex&) = delete;

    void lock();
    void unlock();

private:
    std::unique_ptr<OMOSMutex> m_mutex;
};

// Holds a CMutex locked for the guard's scope.
class CMutexGuard
{
public:
    explicit CMutexGuard(CMutex& mutex) : m_mutex(&mutex) { m_mutex->lock(); }
    ~CMutexGuard() { m_mutex->unlock(); }
    CMutexGuard(const CMutexGuard&) = delete;
    CMutexGuard& operator=(const CMutexGuard&) = delete;

private:
    CMutex* m_mutex;
};
