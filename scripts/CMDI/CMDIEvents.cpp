/*
 * Defines memory pools for pooled statechart events; the notifier's two reused events need none.
 */
#include "scripts/CMDI/CMDIEvents.h"

namespace CMDI
{

CMEMORYPOOL_DEFINE(evCMDIDoExecute, 128)
CMEMORYPOOL_DEFINE(evCMDIWaitForTimeout, 64)
CMEMORYPOOL_DEFINE(evCMDICancelTimeout, 64)
CMEMORYPOOL_DEFINE(evCMDITerminate, 64)
CMEMORYPOOL_DEFINE(evCMDISetSessionVariable, 16)

} // namespace CMDI
