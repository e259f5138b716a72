#include "pattern_model/USP/CDefaultPropertyDescriptionTable.h"

namespace USP
{

CDefaultPropertyDescriptionTable::CDefaultPropertyDescriptionTable()
    : m_defaultText("(no description available for this property)")
{
}

const std::string& CDefaultPropertyDescriptionTable::getDescription(int id) const
{
    auto found = m_descriptions.find(id);
    return found != m_descriptions.end() ? found->second : m_defaultText;
}

void CDefaultPropertyDescriptionTable::setDescription(int id, const char* text)
{
    // A null text is taken as an empty one rather than read through.
    m_descriptions.insert_or_assign(id, std::string(text != nullptr ? text : ""));
}

} // namespace USP
