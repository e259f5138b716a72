// The hoop calibration (reference point check): asks the embroidery module, through the message
// bus, to calibrate its hoop drive. Nothing is sent without a bus. Window thread.
#pragma once

#include "ui_utilities/UICI/IUIAction.h"
#include "ui_utilities/UICI/IUIThing.h"

namespace UICEby
{

class CUIActionEbyCalibrate : public UICI::IUIAction, public UICI::IUIThing
{
public:
    // Sends MSBI::CMsgEbyCalibrate.
    void doExecute(int argument) override;
    // True only with a message bus.
    bool resolveRelations() override;
};

} // namespace UICEby
