#include "emulator/PFE/CInputExpression.h"

namespace PFE
{

void CInputExpression::resolveOperands()
{
    m_value = getAttribute("InitialValue").getDouble();
    loadValue(m_value);
}

void CInputExpression::changeValue(double value)
{
    CMutexGuard guard(getPropagationMutex());
    if (m_value == value)
    {
        return;
    }
    m_value = value;
    propagateChange();
}

void CInputExpression::receive(const PFEI::CMsgPFESaveItemValues&)
{
    saveValue();
}

} // namespace PFE
