// The in-operations' common trigger: a line in the call log.
#include "sewing_production/SWC/SWCInOperations.h"

#include "sewing_control/SWC/CSwcCallLog.h"

#include <string>

namespace SWC
{

void AInOperation::trigger()
{
    CSwcCallLog::add(std::string("InOp.") + getName());
}

} // namespace SWC
