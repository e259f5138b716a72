#include "emulator/PFE/CInputExpression.h"

namespace PFE
{

void CInputExpression::resolveOperands()
{
    m_value = getAttribute("InitialValue").getDouble();
    loadValue(m_value);
}

void CInputExpression::receive(const PFEI::CMsgPFESaveItemValues&)
{
    saveValue();
}

} // namespace PFE
