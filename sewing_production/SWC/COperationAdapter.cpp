// A machine function's key callback that triggers its in-operation.
#include "sewing_production/SWC/COperationAdapter.h"

#include "serialisation/TCSI/assertionFailed.h"
#include "sewing_production/SWC/CInOperation.h"

namespace SWC
{

COperationAdapter::COperationAdapter(CInOperation* operation, const char* name)
    : m_operation(operation), m_name(name != nullptr ? name : "")
{
    TCSI_ASSERT(operation != nullptr);
}

void COperationAdapter::onVirtualFunctionCalled()
{
    m_operation->onVirtualFunction();
}

} // namespace SWC
