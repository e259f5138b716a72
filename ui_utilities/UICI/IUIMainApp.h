// The main application as the user-interface manager drives it: the root of the user
// interface's logic, a reactive bus handler on the window thread. Besides the phase operations
// of every reactive thing it takes the run-mode entry and the preparation of a mode change,
// both of which only post to the main application's own thread and hold the handle until its
// parts are done.
#pragma once

#include "runtime/SYMI/ERunModes.h"
#include "ui_utilities/UICI/CUIConfirmationPtr.h"
#include "ui_utilities/UICI/IUIReactiveAndMsgHandler.h"

namespace UICI
{

class IUIMainApp : public IUIReactiveAndMsgHandler
{
public:
    explicit IUIMainApp(OMThread* thread) : IUIReactiveAndMsgHandler(thread) {}

    virtual void enterRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                              CUIConfirmationPtr handle) = 0;
    virtual void prepareModeChange(CUIConfirmationPtr handle) = 0;
};

} // namespace UICI
