// The base of the buttons that act on whole parameter sets (clear a layer, reset to factory):
// each only sends a request that the parameter sets carry out. As a thing it keeps itself alive
// from createThings to terminate, and its relation phase fails while the bus does not exist.
// Window thread.
#pragma once

#include "ui_utilities/UICI/IUIAction.h"
#include "ui_utilities/UICI/IUIThing.h"

namespace UICUtil
{

class CUIActionParamSettings : public UICI::IUIAction, public UICI::IUIThing
{
public:
    bool createThings() override;
    // True when the bus manager exists and has its bus.
    bool resolveRelations() override;
    void terminate() override;
};

} // namespace UICUtil
