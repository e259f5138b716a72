// Whether the foot control is in its kick-back range, for the service screen's lamp: highlighted
// while SRC_FOOT_CONTROL_POSITION is below 0. A thing of the service sub-application. Window
// thread.
#pragma once

#include "ui_framework/UIF/CUIFPresentationModel.h"
#include "ui_subapps/UICSrc/TUICSrcParamThing.h"

namespace UICSrc
{

class CUICSrcModelFootControlKickBack : public TUICSrcParamThing<UIF::CUIFPresentationModel>
{
public:
    explicit CUICSrcModelFootControlKickBack(UICI::CUIParameters* parameters);

    // False while not bound.
    bool isHighlighted() override;
};

} // namespace UICSrc
