// The tables that describe which properties each element level may carry.
#pragma once

namespace USP
{

class IPropertyDescriptionTable
{
public:
    IPropertyDescriptionTable() = default;
    virtual ~IPropertyDescriptionTable() = default;
};

} // namespace USP
