/*
 * Turns the execution of an action into a call on the embroidery control. Most actions share one
 * macro body that drops the value and posts a fixed event. Skipping stitches and going to a stitch
 * number work out a signed distance first, and both end in postSkipStitches. Going to a number
 * also withdraws the running permission over the module bus while its box is open.
 */
#include "ui_embroidery/UICEby/UICEbyControlActions.h"

#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "runtime/MSBI/CMsgEbyRunningAllowed.h"
#include "runtime/MSBI/IMsgBus.h"
#include "ui_embroidery/UICEby/CUICEbyControl.h"
#include "ui_embroidery/UICEby/UICEbyModuleBus.h"
#include "ui_utilities/UICUtil/IUIWinMsgBox.h"

#include <cstdint>

// The header's macro does not use its operation argument, so the operation named in the rows below
// decides what is called.
#define UICEBY_CONTROL_ACTION_BODY(Name, operation)                                                \
    void Name::doExecute(float)                                                                    \
    {                                                                                              \
        getControl()->operation();                                                                 \
    }

namespace UICEby
{

// Each class declared by a header row needs its row here, or its doExecute stays undefined at link
// time.
UICEBY_CONTROL_ACTION_BODY(CUIActionEbyAddDesign, postAddDesign)
UICEBY_CONTROL_ACTION_BODY(CUIActionEbyAdjustThreadTension, postAdjustThreadTension)
UICEBY_CONTROL_ACTION_BODY(CUIActionEbyChangeStitchSettings, postChangeStitchSettings)
UICEBY_CONTROL_ACTION_BODY(CUIActionEbyChangeThreadBrand, postChangeThreadBrand)
UICEBY_CONTROL_ACTION_BODY(CUIActionEbyCheckDesignBottomLeft, postCheckDesignBottomLeft)
UICEBY_CONTROL_ACTION_BODY(CUIActionEbyCheckDesignBottomRight, postCheckDesignBottomRight)
UICEBY_CONTROL_ACTION_BODY(CUIActionEbyCheckDesignOutline, postCheckDesignOutline)
UICEBY_CONTROL_ACTION_BODY(CUIActionEbyCheckDesignTopLeft, postCheckDesignTopLeft)
UICEBY_CONTROL_ACTION_BODY(CUIActionEbyCheckDesignTopRight, postCheckDesignTopRight)
UICEBY_CONTROL_ACTION_BODY(CUIActionEbyDeleteDesign, postDeleteDesign)
UICEBY_CONTROL_ACTION_BODY(CUIActionEbyEditDesign, postEditDesign)
UICEBY_CONTROL_ACTION_BODY(CUIActionEbyEndlessFillHoop, postEndlessEbyFillHoop)
UICEBY_CONTROL_ACTION_BODY(CUIActionEbyEscape, postEscape)
UICEBY_CONTROL_ACTION_BODY(CUIActionEbyMoveHoopToThreadingPosition, postMoveHoopToThreadingPosition)
UICEBY_CONTROL_ACTION_BODY(CUIActionEbyNewDesign, postNewDesign)
UICEBY_CONTROL_ACTION_BODY(CUIActionEbyOK, postOK)
UICEBY_CONTROL_ACTION_BODY(CUIActionEbySaveDesign, postSaveDesign)
UICEBY_CONTROL_ACTION_BODY(CUIActionEbySelectDesignByNumber, postSelectDesignByNumber)
UICEBY_CONTROL_ACTION_BODY(CUIActionEbyStitchOut, postStitchOut)
UICEBY_CONTROL_ACTION_BODY(CUIActionEbyUndoSkipStitches, postUndoSkipStitches)

namespace
{
void sendRunningAllowed(bool allowed)
{
    // Without a module bus the call does nothing.
    if (MSBI::IMsgBus* bus = getModuleBus())
        bus->sendMsg(new MSBI::CMsgEbyRunningAllowed(allowed));
}
} // namespace

int CUIActionEbySkipStitches::stitchCount(float value)
{
    // The bound is inclusive: 10 still gives 1, while 10.5 falls through and gives 10.
    if (value > 0.0f && value <= 10.0f)
        return 1;
    if (value < 0.0f && value >= -10.0f)
        return -1;
    // Reached by 0 and by magnitudes above 10, so -12.7 gives -12; the value must fit an int.
    return static_cast<int>(value);
}

void CUIActionEbySkipStitches::doExecute(float value)
{
    getControl()->postSkipStitches(stitchCount(value));
}

void CUIActionEbyGoToUserStitch::doExecute(float)
{
    CUICEbyControl* control = getControl();
    // The index counts from 0, the user from 1. As chosen starts out equal to shown, any path that
    // reads no number leads to no skip.
    const int32_t shown = control->getCurrentStitchIndex() + 1;
    int32_t chosen = shown;
    // Not through the control: what it allowed last is what the machine may do afterwards.
    sendRunningAllowed(false);
    {
        // The parameter starts with the shown number; the inner scope releases this handle before
        // a skip is posted.
        PARI::CParameterHandle number(
            new PARI::CParameter(PARI::TAV_FEATURE_LONG_VALUE, new PARI::CVariant(shown)));
        if (UICUtil::IUIWinMsgBox::showMessageBox(kNumberBox, "#", number) ==
                UICUtil::IUIWinMsgBox::kConfirmed &&
            PARI::CParameter::hasValue(number, PARI::TEMP, true))
        {
            const PARI::CVariant* value = number->getValue(PARI::TEMP, true);
            // Either kind of number is accepted, a float losing its fraction; a variant of another
            // kind leaves chosen as it was.
            if (value != nullptr && value->isLong())
                chosen = value->getLong();
            else if (value != nullptr && value->isFloat())
                chosen = static_cast<int32_t>(value->getFloat());
        }
    }
    // The control takes a distance, not a target: at index 99 the box shows 100, so entering 250
    // posts 150 and entering 40 posts -60.
    if (chosen != shown)
        control->postSkipStitches(chosen - shown);
    // Asked only now, so a permission that changed while the box was open is the one sent. A
    // cancelled box gets here too.
    sendRunningAllowed(control->isRunningAllowed());
}

} // namespace UICEby
