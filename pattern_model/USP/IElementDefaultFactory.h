// The factory of the default property sets of the element levels.
#pragma once

#include "pattern_model/USP/IPropertyDescriptionTable.h"

namespace USP
{

class IElementDefaultFactory : public IPropertyDescriptionTable
{
public:
    IElementDefaultFactory() = default;
    ~IElementDefaultFactory() override = default;
};

} // namespace USP
