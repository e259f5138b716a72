// The control links observer: a forwarder to the operations registry.
#include "sewing_production/SWC/CControlInputCB.h"

#include "serialisation/TCSI/assertionFailed.h"
#include "sewing_control/SWC/CSwcCallLog.h"
#include "sewing_production/SWC/CSwcOperations.h"

namespace SWC
{

CSwcOperations& CControlInputCB::operations() const
{
    TCSI_ASSERT(m_operations != nullptr);
    return *m_operations;
}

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

void CControlInputCB::enterScope(int parameterId)
{
    operations().onCLEnterScope(parameterId);
}

void CControlInputCB::exitScope(int parameterId)
{
    operations().onCLExitScope(parameterId);
}

void CControlInputCB::setOperations(CSwcOperations* operations)
{
    m_operations = operations;
    CSwcCallLog::add("ControlInputCB.setOperations");
}

} // namespace SWC
