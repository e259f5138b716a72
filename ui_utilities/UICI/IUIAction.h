// The base of the user interface's own actions: a widget action (reference counted, count 0
// when made) whose work takes an integer argument. Widgets run it through execute, which passes
// 0; code that has a value for the action (a container, a key function, a knob) calls doExecute
// with it. Window thread.
#pragma once

#include "ui_framework/UIF/IUIFActionCB.h"

namespace UICI
{

class IUIAction : public UIF::IUIFActionCB
{
public:
    // doExecute(0); the widget is not looked at.
    void execute(UIF::CUIFWidget* source) override;
    void execute() { doExecute(0); }

    // The action's work.
    virtual void doExecute(int argument) = 0;
};

} // namespace UICI
