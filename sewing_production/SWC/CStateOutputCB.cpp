// The state outputs observer: a forwarder to the operations registry.
#include "sewing_production/SWC/CStateOutputCB.h"

#include "serialisation/TCSI/assertionFailed.h"
#include "sewing_control/SWC/CSwcCallLog.h"
#include "sewing_production/SWC/CSwcOperations.h"

namespace SWC
{

CSwcOperations& CStateOutputCB::operations() const
{
    TCSI_ASSERT(m_operations != nullptr);
    return *m_operations;
}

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

void CStateOutputCB::exitScope(int parameterId)
{
    operations().onSOExitScope(parameterId);
}

void CStateOutputCB::setOperations(CSwcOperations* operations)
{
    m_operations = operations;
    CSwcCallLog::add("StateOutputCB.setOperations");
}

} // namespace SWC
