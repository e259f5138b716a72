// The sewing sub-application of this machine's screen: the sewing logic with its sewing window,
// its knobs, the needle-offset keys, the fabric advisor's dialog factory while active, and the
// bindings of the machine's keys:
//
//     16 rewind to the start            22 embroidery
//     17 previous mode (sub-mode 88),   23..27 categories 1..5 (practical, decorative,
//        else clear the stitch settings        alphabets, buttonholes, quilt)
//     18 setup                          38 fabric advisor
//     19 tutorial on                    40 category 8
//     20 category 6 (personal)
//
// Entering a run mode opens the practical stitches. Window thread.
#pragma once

#include "ui_app/UICKR7/TUISubAppSewFrame.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewing.h"

namespace UICKR7
{

class CUISubAppSewing : public TUISubAppSewFrame<CUIWinSewing>
{
public:
    explicit CUISubAppSewing(OMThread* thread);

    void activate(UICI::CUIConfirmationPtr handle) override;
    void deactivate(UICI::CUIConfirmationPtr handle) override;
    void enterRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode) override;
};

} // namespace UICKR7
