// The control links observer: a forwarder to the operations registry.
#include "sewing_production/SWC/CControlInputCB.h"

#include "sewing_production/SWC/CSwcOperations.h"

namespace SWC
{

// operations() asserts the registry first, so setOperations must have run before the processor
// sends its first notification; the id is passed on unchanged.
void CControlInputCB::changeRange(int parameterId)
{
    operations().onCLChangeRange(parameterId);
}

void CControlInputCB::changeScope(int parameterId)
{
    operations().onCLChangeScope(parameterId);
}

void CControlInputCB::changeValue(int parameterId)
{
    operations().onCLChangeValue(parameterId);
}

// Entering and leaving a scope have handlers of their own, apart from changeScope.
void CControlInputCB::enterScope(int parameterId)
{
    operations().onCLEnterScope(parameterId);
}

void CControlInputCB::exitScope(int parameterId)
{
    operations().onCLExitScope(parameterId);
}

} // namespace SWC
