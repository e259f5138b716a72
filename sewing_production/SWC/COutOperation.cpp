// The default out-operation: fetch what the processor holds for the id and publish it.
#include "sewing_production/SWC/COutOperation.h"

#include "parameters/PARI/EParameterLayer.h"
#include "pattern_processor/USP/IProcessor.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "sewing_control/SWC/ISewingController.h"
#include "sewing_control/SWC/SWCAccess.h"

namespace SWC
{

COutOperation::COutOperation(ISewingController* controller, const char* name)
    : CSwcInOutOperation(controller), m_name(name != nullptr ? name : "COutOperation")
{
}

// Hook for subclasses: an override may change the parameter or set it to null, which stops
// publishCurrent.
void COutOperation::adjustParameter(PARI::CParameterPtr&) {}

// Called by publishEmpty after m_current is replaced and before it is sent.
void COutOperation::resetOutput() {}

bool COutOperation::takeAnswer(int parameterId, const PARI::CParameterPtr& answer)
{
    // A null answer is stored too, so no parameter of an earlier notification stays behind as the
    // current one.
    m_current = answer;
    if (answer.isNull())
        return false;
    TCSI_ASSERT(answer->getId() == parameterId);
    return true;
}

bool COutOperation::fetchControlLinkParameter(int parameterId)
{
    return takeAnswer(parameterId, getUspProcessor()->getControlLinkParameter(parameterId));
}

bool COutOperation::fetchStateOutputParameter(int parameterId)
{
    return takeAnswer(parameterId, getUspProcessor()->getStateOutputParameter(parameterId));
}

void COutOperation::publishCurrent()
{
    if (m_current.isNull())
        return;
    adjustParameter(m_current);
    if (m_current.isNull())
        return;
    // Sends a clone, so a later change to m_current does not reach what was published.
    getController()->publishParameter(
        PARI::CParameterPtr(PARI::CParameter::clone(m_current.get())));
}

void COutOperation::setCurrent(const PARI::CParameterPtr& parameter)
{
    m_current = parameter;
}

void COutOperation::setControlLinkValue(const PARI::CParameterPtr& parameter)
{
    if (parameter.isNull())
        return;
    static_cast<void>(
        getUspProcessor()->setControlLinkValue(parameter, true, true, false, PARI::TEMP));
}

void COutOperation::publishEmpty(int parameterId)
{
    // The new parameter is built from the id alone, and it goes out without passing
    // adjustParameter.
    m_current = new PARI::CParameter(parameterId);
    resetOutput();
    getController()->publishParameter(
        PARI::CParameterPtr(PARI::CParameter::clone(m_current.get())));
}

void COutOperation::onCLChangeRange(int parameterId)
{
    if (fetchControlLinkParameter(parameterId))
        publishCurrent();
}

void COutOperation::onCLChangeScope(int parameterId)
{
    if (fetchControlLinkParameter(parameterId))
        publishCurrent();
}

void COutOperation::onCLChangeValue(int parameterId)
{
    if (fetchControlLinkParameter(parameterId))
        publishCurrent();
}

void COutOperation::onCLEnterScope(int parameterId)
{
    // Without an answer the virtual function is not activated either. Otherwise the value goes out
    // first, then the function is switched on.
    if (!fetchControlLinkParameter(parameterId))
        return;
    publishCurrent();
    getController()->activateVFByParameter(parameterId, true);
}

void COutOperation::onCLExitScope(int parameterId)
{
    // Undoes the entry in reverse: function off first, then the empty parameter. Nothing is
    // fetched, so this does not depend on the processor still holding the link.
    getController()->activateVFByParameter(parameterId, false);
    publishEmpty(parameterId);
}

void COutOperation::onSOChangeRange(int parameterId)
{
    if (fetchStateOutputParameter(parameterId))
        publishCurrent();
}

void COutOperation::onSOChangeScope(int parameterId)
{
    if (fetchStateOutputParameter(parameterId))
        publishCurrent();
}

void COutOperation::onSOChangeValue(int parameterId)
{
    if (fetchStateOutputParameter(parameterId))
        publishCurrent();
}

// Unlike a control link, a state output entering its scope activates no virtual function.
void COutOperation::onSOEnterScope(int parameterId)
{
    if (fetchStateOutputParameter(parameterId))
        publishCurrent();
}

// Matches onSOEnterScope: there is no virtual function to switch off.
void COutOperation::onSOExitScope(int parameterId)
{
    publishEmpty(parameterId);
}

} // namespace SWC
