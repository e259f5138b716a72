/*
 * Refuses interrupt callbacks, so users of these inputs have to poll them with read.
 */
#include "io/ATMELKR7/CMyDigitalInput.h"

#include "serialisation/TCSI/assertionFailed.h"

namespace ATMELKR7
{

bool CMyDigitalInput::setInterruptCB(IOPI::IInterruptCB* callback)
{
    (void)callback;
    TCSI_FAIL("the link's inputs report no changes");
    return false;
}

} // namespace ATMELKR7
