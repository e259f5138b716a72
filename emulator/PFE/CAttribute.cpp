#include "emulator/PFE/CAttribute.h"

#include "emulator/PFE/CExpression.h"
#include "emulator/PFE/CExpressionError.h"
#include "serialisation/SERI/Declare.h"

#include <cstdlib>

namespace PFE
{

void CAttribute::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Type", m_type);
    SERI::declare(context, "Value", m_value);
}

double CAttribute::getDouble() const
{
    if (m_type != "Float")
    {
        failType("Float");
    }
    return std::strtod(m_value.c_str(), nullptr);
}

uint32_t CAttribute::getUnsigned() const
{
    if (m_type != "UnsignedInteger")
    {
        failType("UnsignedInteger");
    }
    return static_cast<uint32_t>(std::strtoul(m_value.c_str(), nullptr, 10));
}

const std::string& CAttribute::getString() const
{
    if (m_type != "String" && m_type != "Text" && m_type != "Reference")
    {
        failType("String, Text or Reference");
    }
    return m_value;
}

void CAttribute::setOwner(const CExpression* owner, const std::string& key)
{
    m_owner = owner;
    m_key = key;
}

void CAttribute::failType(const char* wanted) const
{
    CExpressionError::raise(m_owner != nullptr ? m_owner->getQualifiedName() : std::string(),
                            "attribute \"" + m_key + "\" of Type \"" + m_type + "\"",
                            std::string("is read as ") + wanted);
}

} // namespace PFE
