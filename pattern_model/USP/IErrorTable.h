// The texts of the pattern model's error and warning ids. A returned text stays valid and
// unchanged as long as the table lives; an unknown id gives "unknown error" or
// "unknown warning".
#pragma once

#include <string>

namespace USP
{

class IErrorTable
{
public:
    virtual ~IErrorTable() = default;
    virtual const std::string& getErrorText(int id) const = 0;
    virtual const std::string& getWarningText(int id) const = 0;
};

} // namespace USP
