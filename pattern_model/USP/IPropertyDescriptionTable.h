// A table of feature documentation: for a parameter id, the text that names the features the
// property switches on, on which level, and which properties activate, link and report them.
#pragma once

#include <string>

namespace USP
{

class IPropertyDescriptionTable
{
public:
    IPropertyDescriptionTable() = default;
    virtual ~IPropertyDescriptionTable() = default;

    // The text stays valid until the id's text is replaced or the table is destroyed.
    virtual const std::string& getDescription(int id) const = 0;
};

} // namespace USP
