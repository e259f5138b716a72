// The state outputs observer: a forwarder to the operations registry.
#include "sewing_production/SWC/CStateOutputCB.h"

#include "sewing_production/SWC/CSwcOperations.h"

namespace SWC
{

// The id passes on unchanged and the handler runs inside this call, so the notification lasts as
// long as the handler's work.
void CStateOutputCB::changeRange(int parameterId)
{
    operations().onSOChangeRange(parameterId);
}

void CStateOutputCB::changeScope(int parameterId)
{
    operations().onSOChangeScope(parameterId);
}

void CStateOutputCB::changeValue(int parameterId)
{
    operations().onSOChangeValue(parameterId);
}

void CStateOutputCB::enterScope(int parameterId)
{
    operations().onSOEnterScope(parameterId);
}

// Like the other four, this uses the SO handlers; the CL ones are not reached from here.
void CStateOutputCB::exitScope(int parameterId)
{
    operations().onSOExitScope(parameterId);
}

} // namespace SWC
