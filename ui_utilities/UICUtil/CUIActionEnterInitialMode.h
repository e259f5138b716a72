// The welcome window's start action: asks the machine controller, over the message bus, to
// enter the initial run mode. As a thing it keeps itself alive from createThings to terminate.
// Window thread.
#pragma once

#include "ui_utilities/UICI/IUIAction.h"
#include "ui_utilities/UICI/IUIThing.h"

namespace UICUtil
{

class CUIActionEnterInitialMode : public UICI::IUIAction, public UICI::IUIThing
{
public:
    // Sends MSBI::CMsgEnterInitialMode on the bus; nothing without a bus.
    void doExecute(int argument) override;

    // Takes one reference on the action; terminate drops it.
    bool createThings() override;
    void terminate() override;
};

} // namespace UICUtil
