// The select-hoop action of the embroidery sub-application: runs the sub-application's hoop
// selection (CUICEbyApp::selectHoop), which the screen's frame shows as the hoop dialog. Window
// thread.
#pragma once

#include "ui_utilities/UICI/IUIAction.h"
#include "ui_utilities/UICI/IUIThing.h"

namespace UICEby
{

class CUICEbyApp;

class CUIActionEbySelectHoop : public UICI::IUIAction, public UICI::IUIThing
{
public:
    // A null sub-application is a broken invariant.
    explicit CUIActionEbySelectHoop(CUICEbyApp* owner);
    void doExecute(int argument) override;

private:
    CUICEbyApp* m_owner;
};

} // namespace UICEby
