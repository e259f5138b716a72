// The in-operations' common bodies: a line in the call log.
#include "sewing_production/SWC/SWCInOperations.h"

#include "sewing_control/SWC/CSwcCallLog.h"

#include <string>

namespace SWC
{

void AInOperation::trigger()
{
    CSwcCallLog::add(std::string("InOp.") + getName());
}

void AInOperation::notifyChange(const PARI::CParameterPtr& parameter)
{
    CSwcCallLog::add(std::string("InOp.") + getName() + ".notifyChange " +
                     std::to_string(PARI::CParameter::getIdOf(parameter)));
}

void AInOperation::notifyRelativeChange(const PARI::CParameterPtr& parameter)
{
    CSwcCallLog::add(std::string("InOp.") + getName() + ".notifyRelativeChange " +
                     std::to_string(PARI::CParameter::getIdOf(parameter)));
}

} // namespace SWC
