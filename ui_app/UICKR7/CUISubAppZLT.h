// The stitch-regulator sub-application of this machine's screen: the sewing logic with the
// stitch-regulator window, its knobs, the needle-offset keys and the bindings of the machine's
// keys: 16 rewind to the start; 17 clear the stitch settings in the stitch-regulator run mode,
// else the previous mode; 18 setup; 23 to 27 the stitch-regulator stitches. Entering a run mode
// opens the stitch-regulator stitches. Window thread.
#pragma once

#include "ui_app/UICKR7/TUISubAppSewFrame.h"
#include "ui_subapps/UICKR7/CUIWinZLT.h"

namespace UICKR7
{

class CUISubAppZLT : public TUISubAppSewFrame<CUIWinZLT>
{
public:
    explicit CUISubAppZLT(OMThread* thread);

    const char* getName() const override { return "UISubAppZLT"; }

    void activate(UICI::CUIConfirmationPtr handle) override;
    void deactivate(UICI::CUIConfirmationPtr handle) override;
    void enterRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode) override;
};

} // namespace UICKR7
