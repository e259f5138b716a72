#include "scripts/CMDI/CCmdFail.h"

namespace CMDI
{

void CCmdFail::doExecute()
{
    notifyFailed();
}

} // namespace CMDI
