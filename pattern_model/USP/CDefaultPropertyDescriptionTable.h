// The property description table of the element default factory: one text per parameter id,
// copied in, the last text given for an id wins; an id without a text answers the default
// text. Filled while the package starts, read afterwards; no locks.
#pragma once

#include "pattern_model/USP/IPropertyDescriptionTable.h"

#include <map>
#include <string>

namespace USP
{

class CDefaultPropertyDescriptionTable : public IPropertyDescriptionTable
{
public:
    CDefaultPropertyDescriptionTable();

    const std::string& getDescription(int id) const override;
    void setDescription(int id, const char* text);

private:
    std::map<int, std::string> m_descriptions;
    std::string m_defaultText;
};

} // namespace USP
