#include "emulator/PFE/CRotor.h"

#include "platform/oxf/OMThread.h"

namespace PFE
{

CRotor::CRotor() : TOperandExpression(s_roles)
{
    CMsgPFETick::CMsgPFETickReceiver::setSynchronous(true);
}

void CRotor::resolveOperands()
{
    m_value = getAttribute("InitialValue").getDouble();
    loadValue(m_value);
    TOperandExpression::resolveOperands();
}

void CRotor::receive(const CMsgPFETick&)
{
    CMutexGuard guard(getPropagationMutex());
    // The turn's reports reach each listener's thread in one wake-up.
    OMThread::DeferredWakes burst;
    if (m_firstTick)
    {
        m_firstTick = false;
        return;
    }
    double value = getValue() + operandValue(0) * kTickSeconds;
    if (value >= 1.0)
    {
        value -= 1.0;
    }
    else if (value < 0.0)
    {
        value += 1.0;
    }
    m_value = value;
    // A shaft standing still: a propagation of the unchanged angle would mark every node that
    // follows it and find nothing changed.
    if (!isDirty() && value == getCachedValue())
        return;
    propagateChange();
}

} // namespace PFE
