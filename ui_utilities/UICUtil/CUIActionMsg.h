// The base of the buttons that post a message-bus message. As a thing it keeps itself alive
// from createThings to terminate, and its relation phase fails while the bus does not exist.
// Window thread.
#pragma once

#include "ui_utilities/UICI/IUIAction.h"
#include "ui_utilities/UICI/IUIThing.h"

namespace UICUtil
{

class CUIActionMsg : public UICI::IUIThing, public UICI::IUIAction
{
public:
    bool createThings() override;
    // True when the bus manager exists and has its bus.
    bool resolveRelations() override;
    void terminate() override;
};

} // namespace UICUtil
