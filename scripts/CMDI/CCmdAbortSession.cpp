/*
 * Ends the running script through its session, or reports plain failure when no session is set.
 */
#include "scripts/CMDI/CCmdAbortSession.h"

#include "scripts/CMDI/CCmdSession.h"

namespace CMDI
{

void CCmdAbortSession::doExecute()
{
    if (CCmdSession* session = getSession())
        session->abort();
    else
        notifyFailed();
}

} // namespace CMDI
