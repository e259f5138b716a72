// The default handling of an incoming parameter: the processor's control link of its id.
#include "sewing_production/SWC/CInOperation.h"

#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "parameters/PARI/EVariantType.h"
#include "pattern_processor/USP/IProcessor.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "sewing_control/SWC/CSWCHelper.h"
#include "sewing_control/SWC/CSwcCallLog.h"
#include "sewing_control/SWC/ISewingController.h"
#include "sewing_control/SWC/SWCAccess.h"

#include <string>

namespace SWC
{

// The name pointer is kept, not copied, so it must outlive the operation, as a string literal
// does.
CInOperation::CInOperation(ISewingController* controller, const char* name)
    : CSwcInOutOperation(controller), m_name(name != nullptr ? name : "CInOperation")
{
}

void CInOperation::notifyChange(const PARI::CParameterPtr& parameter)
{
    CSwcCallLog::add(std::string("InOp.") + m_name + ".notifyChange " +
                     std::to_string(PARI::CParameter::getIdOf(parameter)));
    static_cast<void>(
        getUspProcessor()->setControlLinkValue(parameter, true, true, false, PARI::TEMP));
}

void CInOperation::notifyRelativeChange(const PARI::CParameterPtr& parameter)
{
    CSwcCallLog::add(std::string("InOp.") + m_name + ".notifyRelativeChange " +
                     std::to_string(PARI::CParameter::getIdOf(parameter)));
    const int id = PARI::CParameter::getIdOf(parameter);
    USP::IProcessor* processor = getUspProcessor();
    const PARI::CParameterPtr link = processor->getControlLinkParameter(id);
    // Without a control link there is no base value for the difference, so the change is dropped.
    if (link.isNull())
        return;
    TCSI_ASSERT(link->getId() == id);
    // The converted value then takes the same way as in notifyChange, into the TEMP layer.
    const PARI::CParameterPtr absolute(CSWCHelper::relative2Absolut(link, parameter, false));
    static_cast<void>(processor->setControlLinkValue(absolute, true, true, false, PARI::TEMP));
}

void CInOperation::onVirtualFunction()
{
    CSwcCallLog::add(std::string("InOp.") + m_name);
}

// The checks go from strict to lenient: a running machine in combination mode refuses before the
// range is looked at, and a machine at rest allows the change whatever the range says.
bool CInOperation::isXChangeAllowed()
{
    ISewingController* controller = getController();
    const bool running = controller->isMachineRunning();
    if (running && controller->isCombinationMode())
        return false;
    if (!running)
        return true;
    const PARI::CParameterPtr range =
        PARI::CMsgPARParameterChanged::getLastParameter(PARI::TAV_ALLOWED_NEEDLE_BAR_RANGE);
    // A range that has no TEMP value or is no double list sets no restriction.
    if (!PARI::CParameter::hasValue(range, PARI::TEMP, true))
        return true;
    const PARI::CVariant* value = range->getValue(PARI::TEMP, true);
    if (value->getType() != PARI::VT_DOUBLE_LIST)
        return true;
    // While sewing, an empty list refuses the change just as one of three entries does.
    const std::size_t entries = value->getDoubleList().size();
    return entries >= 1 && entries <= 2;
}

void CInOperation::receiveChangeParameter(const PARI::CParameterPtr& parameter)
{
    notifyChange(parameter);
}

// A parameter-changed message is taken as a difference: with the control link at 4, a parameter of
// 0.5 asks for 4.5, not 0.5.
void CInOperation::receiveParameterChanged(const PARI::CParameterPtr& parameter)
{
    notifyRelativeChange(parameter);
}

} // namespace SWC
