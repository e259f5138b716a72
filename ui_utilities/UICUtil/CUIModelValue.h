// A free value for the screens: a stored value model (value, default, limits, flags). As a thing
// it keeps itself alive from createThings to terminate. Window thread.
#pragma once

#include "ui_framework/UIF/CUIFDefaultValueModel.h"
#include "ui_utilities/UICI/IUIThing.h"

namespace UICUtil
{

class CUIModelValue : public UICI::IUIThing, public UIF::CUIFDefaultValueModel
{
public:
    bool createThings() override;
    void terminate() override;
};

} // namespace UICUtil
