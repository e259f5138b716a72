// The base of the embroidery actions that drive the embroidery control: a user-interface thing
// (first base) and an action (second base) holding the control, which must be given. Almost
// every such action only turns a touch into one event of the control (UICEbyControlActions.h);
// the control decides what happens.
//
// An action lives while it is a child thing: createThings takes one reference on it and
// terminate gives it back. A value reaches doExecute(float): a widget's execute passes 0, a knob
// or container hands the value's 32 bits as the integer argument (as the increment encoder's
// items do). Window thread.
#pragma once

#include "ui_utilities/UICI/IUIAction.h"
#include "ui_utilities/UICI/IUIThing.h"

namespace UICEby
{

class CUICEbyControl;

class CUIActionEbyControl : public UICI::IUIThing, public UICI::IUIAction
{
public:
    // A null control is a broken invariant.
    explicit CUIActionEbyControl(CUICEbyControl* control);

    bool createThings() override;
    void terminate() override;
    // True only while the message bus exists; the children are not asked.
    bool resolveRelations() override;

    // The argument's bits as the value.
    void doExecute(int argument) final;
    virtual void doExecute(float value) = 0;

    CUICEbyControl* getControl() const { return m_control; }

private:
    CUICEbyControl* m_control;
};

} // namespace UICEby
