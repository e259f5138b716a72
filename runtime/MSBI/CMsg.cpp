/*
 * Counts a message's references atomically and deletes it when a release brings the count to zero.
 */
#include "runtime/MSBI/CMsg.h"

#include "runtime/OSSI/IOSServiceMGR.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace MSBI
{

CMsg::~CMsg()
{
    TCSI_ASSERT(m_refCount == 0);
}

void CMsg::addRef()
{
    OSSI::interlockedIncrement32(m_refCount);
}

void CMsg::deleteMsg()
{
    delete this;
}

void CMsg::release()
{
    // The count starts at 0, so an addRef must come first.
    if (OSSI::interlockedDecrement32(m_refCount) == 0)
        deleteMsg();
}

} // namespace MSBI
