#include "scripts/CMDI/CCmdObserveVariable.h"

#include "scripts/CMDI/CMDITraceZone.h"
#include "serialisation/SERI/Declare.h"

namespace CMDI
{

void CCmdObserveVariable::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Variable", m_variable);
}

void CCmdObserveVariable::doPrepare()
{
    m_observable = std::make_unique<TCSI::CObservableFloat>(m_variable, traceZone, 0.0f);
}

void CCmdObserveVariable::doExecute()
{
    CCmdSession::CVariableContext* variables = getSession()->getVariableContext(false);
    double value = 0.0;
    if (variables == nullptr || !variables->getVariable(m_variable, value))
    {
        trace("Context contains no variable: " + m_variable, TCSI::eError);
        notifyFailed();
        return;
    }
    if (m_observable)
    {
        m_observable->setValue(static_cast<float>(value));
        observe(variables);
    }
    notifySuccessful();
}

void CCmdObserveVariable::onVariableChanged(const std::string& name, double value)
{
    if (m_observable && name == m_variable)
        m_observable->setValue(static_cast<float>(value));
}

void CCmdObserveVariable::doStop()
{
    m_observable.reset();
    stopObserving();
}

} // namespace CMDI
