/*
 * Fills typed arguments, guards their getters by type and keeps arguments by name in a map. The
 * public constructors delegate to the private one for name and type, then set the one member that
 * belongs to the type; the other members keep their defaults. A getter therefore checks the type
 * first, since the wrong member would hold a plausible default such as 0 or false.
 */
#include "pattern_processor/USP/CArgument.h"

#include "pattern_model/USP/AElement.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <utility>

namespace USP
{

// A null name becomes an empty one, because building a std::string from a null pointer is
// undefined.
CArgument::CArgument(const char* name, EArgumentType type)
    : m_name(name != nullptr ? name : ""), m_type(type)
{
}

CArgument::CArgument(const char* name, bool value) : CArgument(name, eBool)
{
    m_bool = value;
}

CArgument::CArgument(const char* name, double value) : CArgument(name, eReal)
{
    m_real = value;
}

CArgument::CArgument(const char* name, int32_t value) : CArgument(name, eInteger)
{
    m_integer = value;
}

CArgument::CArgument(const char* name, const char* value) : CArgument(name, eString)
{
    m_string = value != nullptr ? value : "";
}

CArgument::CArgument(const char* name, AElementPtr value) : CArgument(name, eElement)
{
    m_element = std::move(value);
}

CArgument::CArgument(const char* name, const CElementVector& value)
    : CArgument(name, eElementVector)
{
    m_elementVector.assign(value);
}

CArgument::CArgument(const char* name, IOperandPtr value) : CArgument(name, eOperand)
{
    m_operand = std::move(value);
}

CArgument::CArgument(const char* name, PARI::CParameterHandle value) : CArgument(name, eParameter)
{
    m_parameter = std::move(value);
}

const bool& CArgument::getBool() const
{
    TCSI_ASSERT(m_type == eBool);
    return m_bool;
}

const double& CArgument::getReal() const
{
    TCSI_ASSERT(m_type == eReal);
    return m_real;
}

const int32_t& CArgument::getInteger() const
{
    TCSI_ASSERT(m_type == eInteger);
    return m_integer;
}

const std::string& CArgument::getString() const
{
    TCSI_ASSERT(m_type == eString);
    return m_string;
}

AElement* CArgument::getElement() const
{
    TCSI_ASSERT(m_type == eElement);
    return m_element.get();
}

const CElementVector& CArgument::getElementVector() const
{
    TCSI_ASSERT(m_type == eElementVector);
    return m_elementVector;
}

IOperand* CArgument::getOperand() const
{
    TCSI_ASSERT(m_type == eOperand);
    return m_operand.get();
}

PARI::CParameter* CArgument::getParameter() const
{
    TCSI_ASSERT(m_type == eParameter);
    return m_parameter.get();
}

void CArgument::release()
{
    // The count starts at 0, so a release without an earlier addRef stops here instead of wrapping
    // the 16-bit counter to 65535.
    TCSI_ASSERT(m_refCount > 0);
    if (--m_refCount == 0)
    {
        delete this;
    }
}

void CArgumentMap::add(const CArgumentPtr& argument)
{
    if (argument.isNull())
    {
        return;
    }
    // emplace leaves an existing entry alone, so without the erase an argument of the same name
    // would stay in place.
    m_entries.erase(argument->getName());
    m_entries.emplace(argument->getName(), argument);
}

CArgumentPtr CArgumentMap::find(const std::string& name) const
{
    auto found = m_entries.find(name);
    return found != m_entries.end() ? found->second : CArgumentPtr();
}

void CArgumentMap::updateFrom(const CArgumentMap& other)
{
    for (auto& [name, argument] : m_entries)
    {
        // Only mapped values change, so the loop's iterators stay valid. A map holding A and B,
        // updated from one holding B and C, keeps its A, takes the other's B and gains no C.
        CArgumentPtr theirs = other.find(name);
        if (!theirs.isNull())
        {
            argument = theirs;
        }
    }
}

} // namespace USP
