// The foot control's position (SRC_FOOT_CONTROL_POSITION) as the service screen shows it: from 0
// to the parameter's maximum with the parameter's text. In the kick-back range the foot control
// reports a negative position: the model then reads 0 and shows no text, not even the number a
// model without a text provider would show (the kick-back model lights up instead). A thing of the
// service sub-application. Window thread.
#pragma once

#include "ui_framework/UIF/CUIFValueModel.h"
#include "ui_subapps/UICSrc/TUICSrcParamThing.h"

namespace UICSrc
{

class CUICSrcModelFootControlPosition : public TUICSrcParamThing<UIF::CUIFValueModel>
{
public:
    explicit CUICSrcModelFootControlPosition(UICI::CUIParameters* parameters);
    ~CUICSrcModelFootControlPosition() override;

    float getMinimum() override { return 0.0F; }
    // The parameter's; 0 while not bound.
    float getMaximum() override;
    float getValue() override;
    // An empty text while the position is negative; none while the model is not bound.
    UIF::IUIFTextProvider* getTextProvider() override;

private:
    UIF::IUIFTextProvider* m_noText;
};

} // namespace UICSrc
