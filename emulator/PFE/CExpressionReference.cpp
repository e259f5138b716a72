#include "emulator/PFE/CExpressionReference.h"

namespace PFE
{

void CExpressionReference::resolveOperands()
{
    m_referencedName = getAttribute("ReferencedExpression").getString();
    m_referenced = &findExpression(m_referencedName);
    appendOperand(*m_referenced);
}

} // namespace PFE
