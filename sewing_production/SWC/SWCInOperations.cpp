// The in-operations' constructors that check what they are given.
#include "sewing_production/SWC/SWCInOperations.h"

#include "serialisation/TCSI/assertionFailed.h"

namespace SWC
{

CInOpFunctionChainSecuring::CInOpFunctionChainSecuring(ISewingController* controller,
                                                       CSwcFunctionChainSecuring* securing)
    : CInOperation(controller, "CInOpFunctionChainSecuring"), m_securing(securing)
{
    TCSI_ASSERT(securing != nullptr);
}

} // namespace SWC
