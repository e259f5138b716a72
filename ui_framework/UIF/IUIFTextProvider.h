// The text a model offers a widget. The text stays valid until the provider changes or goes.
#pragma once

#include "ui_framework/UIF/IUIFReferenceCounted.h"

namespace UIF
{

class IUIFTextProvider : public IUIFReferenceCounted
{
public:
    virtual const char* getText() = 0;
};

} // namespace UIF
