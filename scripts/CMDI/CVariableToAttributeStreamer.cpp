/*
 * Serves an attribute from a session variable by posing as an input stream. readSimpleAttribute
 * fetches the variable into m_currentValue and hands itself to the attribute, which calls back the
 * read overload of its own type. That overload converts the number and sets m_ok, or leaves an
 * error text where the type cannot take a number.
 */
#include "scripts/CMDI/CVariableToAttributeStreamer.h"

#include "scripts/CMDI/CCmdSession.h"
#include "scripts/CMDI/ICmd.h"
#include "serialisation/SERI/CSContext.h"

#include <cmath>
#include <type_traits>

namespace CMDI
{

SERI::ISerContext& CVariableToAttributeStreamer::getContext()
{
    static SERI::CSContext context;
    return context;
}

template <typename T> void CVariableToAttributeStreamer::convert(T& value)
{
    if constexpr (std::is_floating_point_v<T>)
        value = static_cast<T>(m_currentValue);
    else
    {
        // Truncation toward zero, then the low bits of the width; values beyond 64 bits
        // saturate first so that no conversion is undefined.
        double d = std::trunc(m_currentValue);
        // For example, 300.7 read into an unsigned char is cut to 300 and keeps its low 8 bits,
        // 44; -1.5 read into a uint16_t becomes -1 and then 65535. A NaN gives 0. The upper limit
        // below rounds to 2^63 as a double, the first value an int64_t cannot hold, hence the >=
        // test.
        int64_t wide = 0;
        if (std::isnan(d))
            wide = 0;
        else if (d >= 9223372036854775807.0)
            wide = INT64_MAX;
        else if (d <= -9223372036854775807.0)
            wide = INT64_MIN;
        else
            wide = static_cast<int64_t>(d);
        value = static_cast<T>(wide);
    }
    m_ok = true;
}

void CVariableToAttributeStreamer::read(unsigned char& value)
{
    convert(value);
}

void CVariableToAttributeStreamer::read(float& value)
{
    convert(value);
}

void CVariableToAttributeStreamer::read(uint16_t& value)
{
    convert(value);
}

void CVariableToAttributeStreamer::read(uint32_t& value)
{
    convert(value);
}

void CVariableToAttributeStreamer::read(int16_t& value)
{
    convert(value);
}

void CVariableToAttributeStreamer::read(int32_t& value)
{
    convert(value);
}

void CVariableToAttributeStreamer::read(double& value)
{
    convert(value);
}

void CVariableToAttributeStreamer::read(char& value)
{
    convert(value);
}

void CVariableToAttributeStreamer::read(bool& value)
{
    // Not cut to an integer first: 0.5 gives true here but 0 in an integer attribute, and a NaN
    // gives true as well.
    value = m_currentValue != 0.0;
    m_ok = true;
}

void CVariableToAttributeStreamer::read(BTI::CByteArray&)
{
    m_errorText = "CByteArray not supported";
}

void CVariableToAttributeStreamer::read(std::string&)
{
    // m_ok is left alone: readSimpleAttribute cleared it, so the caller sees a failure and the
    // attribute keeps its old text.
    m_errorText = "String not supported";
}

void CVariableToAttributeStreamer::readComplexAttribute(SERI::CComplexAttribute&)
{
    m_errorText = "CComplexAttribute not supported";
}

void CVariableToAttributeStreamer::readCollection(SERI::ICollectionAttribute&)
{
    m_errorText = "ICollectionAttribute not supported";
}

void CVariableToAttributeStreamer::readComplexType(SERI::IComplexType&)
{
    m_errorText = "ComplexType not supported";
}

void CVariableToAttributeStreamer::readSimpleAttribute(SERI::ISimpleAttribute& attribute)
{
    // Cleared for each attribute, so that the success of an earlier one cannot hide a failure of
    // this one.
    m_ok = false;
    m_errorText.clear();
    CCmdSession* session = m_command->getSession();
    CCmdSession::CVariableContext* variables =
        session != nullptr ? session->getVariableContext(false) : nullptr;
    if (variables != nullptr && variables->getVariable(attribute.getAlias(), m_currentValue))
    {
        attribute.read(*this);
        return;
    }
    m_errorText = "Variable: " + attribute.getAlias() + " for Attribute: " + attribute.getName() +
                  " not found";
}

} // namespace CMDI
