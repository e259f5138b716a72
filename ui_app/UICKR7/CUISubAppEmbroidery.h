// The embroidery sub-application of this machine's screen: the embroidery logic with the
// embroidery window, its knobs and the bindings of the machine's keys: 17 the previous mode in
// the user's embroidery sub-modes (123, 124); 18 setup; 19 the selector on in run mode
// Embroidery; 21 sewing; 32 stitch out. Its hoop selection is the modal hoop dialog. Window
// thread.
#pragma once

#include "ui_app/UICKR7/TUISubAppFrame.h"
#include "ui_embroidery/UICEby/CUICEbyApp.h"
#include "ui_embroidery/UICKR7/CUIWinEmbroidery.h"

namespace UICKR7
{

class CUISubAppEmbroidery : public TUISubAppFrame<UICEby::CUICEbyApp>
{
public:
    explicit CUISubAppEmbroidery(OMThread* thread);

    bool createThings() override;
    void activate(UICI::CUIConfirmationPtr handle) override;
    void deactivate(UICI::CUIConfirmationPtr handle) override;
    void enterRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode) override;
    void terminateThings() override;
    void suspend() override;
    void resume() override;
    // Runs the hoop dialog on the window root; returns once it has closed.
    void selectHoop() override;

    CUIWinEmbroidery* getWindow() const { return m_window; }

private:
    CUIWinEmbroidery* m_window = nullptr;
};

} // namespace UICKR7
