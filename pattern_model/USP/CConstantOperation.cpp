/*
 * Hands out one stored number as an operand's value; evaluate refuses a null target with false
 * before it writes.
 */
#include "pattern_model/USP/CConstantOperation.h"

#include "serialisation/SERI/Declare.h"

namespace USP
{

void CConstantOperation::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Value", m_value);
}

const std::string& CConstantOperation::getDescription()
{
    // Assigned again on each call, because the returned reference points at this member.
    m_description = "returns a constant value";
    return m_description;
}

bool CConstantOperation::evaluate(double* value)
{
    if (value == nullptr)
    {
        return false;
    }
    *value = m_value;
    return true;
}

} // namespace USP
