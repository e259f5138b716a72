/*
 * Defines the pools of both handler events and releases the exception reference an event carries.
 */
#include "serialisation/EXMI/EXMIEvents.h"

#include "serialisation/EXMI/IException.h"

namespace EXMI
{

CMEMORYPOOL_DEFINE(evEXMIException, 32)
CMEMORYPOOL_DEFINE(evEXMITerminate, 8)

evEXMIException::~evEXMIException()
{
    if (m_exception != nullptr)
        m_exception->release();
}

} // namespace EXMI
