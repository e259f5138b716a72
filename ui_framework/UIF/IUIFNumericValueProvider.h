// The number a model offers a widget (a value button's figure, a bar graph's level).
#pragma once

#include "ui_framework/UIF/IUIFReferenceCounted.h"

namespace UIF
{

class IUIFNumericValueProvider : public IUIFReferenceCounted
{
public:
    virtual float getValue() = 0;
};

} // namespace UIF
