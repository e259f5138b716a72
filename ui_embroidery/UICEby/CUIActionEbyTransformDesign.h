// Applies one kind of design transformation (CUICEbyCombinedDesign::ETransformationKind) to the
// selected design, or to the whole set with none selected; the action's value is the step's
// first value, so a plain execute applies the kind with 0. A user-interface thing (first base)
// and an action (second base), alive while a child thing like the control actions. Window
// thread.
#pragma once

#include "ui_utilities/UICI/IUIAction.h"
#include "ui_utilities/UICI/IUIThing.h"

namespace UICEby
{

class CUICEbyCombinedDesign;

class CUIActionEbyTransformDesign : public UICI::IUIThing, public UICI::IUIAction
{
public:
    // A null combined design is a broken invariant.
    CUIActionEbyTransformDesign(CUICEbyCombinedDesign* design, int kind);

    bool createThings() override;
    void terminate() override;

    // The argument's bits as the value.
    void doExecute(int argument) final;
    void doExecute(float value);

    int getKind() const { return m_kind; }

private:
    int m_kind;
    CUICEbyCombinedDesign* m_design;
};

} // namespace UICEby
