#include "serialisation/EXM/EXMEvents.h"

#include "serialisation/EXMI/IException.h"

namespace EXM
{

CMEMORYPOOL_DEFINE(evEXMPropagate, 64)
CMEMORYPOOL_DEFINE(evEXMRegister, 32)
CMEMORYPOOL_DEFINE(evEXMUnregister, 32)
CMEMORYPOOL_DEFINE(evEXMTerminate, 8)
CMEMORYPOOL_DEFINE(evEXMLowMemory, 8)
CMEMORYPOOL_DEFINE(evEXMDrainTrace, 64)

evEXMPropagate::~evEXMPropagate()
{
    if (m_exception != nullptr)
        m_exception->release();
}

} // namespace EXM
