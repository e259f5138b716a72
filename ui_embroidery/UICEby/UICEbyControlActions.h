// The embroidery actions that post one event to the embroidery control and leave the rest to
// it, the value ignored; one row each:
//     UICEBY_CONTROL_ACTION(CUIActionEbyOK, postOK)
// declares `CUIActionEbyOK`, made as `new CUIActionEbyOK(control)`, whose doExecute calls the
// control's postOK (evUICEbyOK). The two that do more, skipping stitches and going to a stitch
// number, have files of their own. Window thread.
#pragma once

#include "ui_embroidery/UICEby/CUIActionEbyControl.h"

#define UICEBY_CONTROL_ACTION(Name, operation)                                                     \
    class Name : public CUIActionEbyControl                                                        \
    {                                                                                              \
    public:                                                                                        \
        using CUIActionEbyControl::CUIActionEbyControl;                                            \
        using CUIActionEbyControl::doExecute;                                                      \
        void doExecute(float value) override;                                                      \
    };

namespace UICEby
{

UICEBY_CONTROL_ACTION(CUIActionEbyAddDesign, postAddDesign)
UICEBY_CONTROL_ACTION(CUIActionEbyAdjustThreadTension, postAdjustThreadTension)
UICEBY_CONTROL_ACTION(CUIActionEbyChangeStitchSettings, postChangeStitchSettings)
UICEBY_CONTROL_ACTION(CUIActionEbyChangeThreadBrand, postChangeThreadBrand)
UICEBY_CONTROL_ACTION(CUIActionEbyCheckDesignBottomLeft, postCheckDesignBottomLeft)
UICEBY_CONTROL_ACTION(CUIActionEbyCheckDesignBottomRight, postCheckDesignBottomRight)
UICEBY_CONTROL_ACTION(CUIActionEbyCheckDesignOutline, postCheckDesignOutline)
UICEBY_CONTROL_ACTION(CUIActionEbyCheckDesignTopLeft, postCheckDesignTopLeft)
UICEBY_CONTROL_ACTION(CUIActionEbyCheckDesignTopRight, postCheckDesignTopRight)
UICEBY_CONTROL_ACTION(CUIActionEbyDeleteDesign, postDeleteDesign)
UICEBY_CONTROL_ACTION(CUIActionEbyEditDesign, postEditDesign)
UICEBY_CONTROL_ACTION(CUIActionEbyEndlessFillHoop, postEndlessEbyFillHoop)
UICEBY_CONTROL_ACTION(CUIActionEbyEscape, postEscape)
UICEBY_CONTROL_ACTION(CUIActionEbyMoveHoopToThreadingPosition, postMoveHoopToThreadingPosition)
UICEBY_CONTROL_ACTION(CUIActionEbyNewDesign, postNewDesign)
UICEBY_CONTROL_ACTION(CUIActionEbyOK, postOK)
UICEBY_CONTROL_ACTION(CUIActionEbySaveDesign, postSaveDesign)
UICEBY_CONTROL_ACTION(CUIActionEbySelectDesignByNumber, postSelectDesignByNumber)
UICEBY_CONTROL_ACTION(CUIActionEbyStitchOut, postStitchOut)
UICEBY_CONTROL_ACTION(CUIActionEbyUndoSkipStitches, postUndoSkipStitches)

// Maps the value to a stitch count and skips it: a value of 10 or less either way counts as one
// stitch in its direction, a larger one is truncated toward zero, 0 skips nothing.
class CUIActionEbySkipStitches : public CUIActionEbyControl
{
public:
    using CUIActionEbyControl::CUIActionEbyControl;
    using CUIActionEbyControl::doExecute;
    void doExecute(float value) override;
    static int stitchCount(float value);
};

// Asks for the stitch number to go to (the number entry box over the current stitch, counted
// from 1) and skips there. The machine may not run while the box is open; afterwards it may as
// far as the control last allowed it.
class CUIActionEbyGoToUserStitch : public CUIActionEbyControl
{
public:
    static constexpr int kNumberBox = 6;
    using CUIActionEbyControl::CUIActionEbyControl;
    using CUIActionEbyControl::doExecute;
    void doExecute(float value) override;
};

} // namespace UICEby
