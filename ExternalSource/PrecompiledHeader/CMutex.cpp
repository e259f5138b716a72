#include "ExternalSource/PrecompiledHeader/CMutex.h"

CMutex::CMutex() : m_mutex(std::make_unique<OMOSMutex>()) {}

CMutex::~CMutex() = default;

void CMutex::lock()
{
    if (m_mutex)
        m_mutex->lock();
}

void CMutex::unlock()
{
    if (m_mutex)
        m_mutex->unlock();
}
