// The logic of the embroidery sub-application: its embroidery control and the actions of its
// keys. The designs, their drawing and stitching out are not part of the machine yet: the
// stitch-out action does nothing, and selecting a hoop is left to the screen (selectHoop).
// Window thread.
#pragma once

#include "ui_utilities/UICUtil/CUISubAppLogic.h"

namespace UICEby
{

class CUICEbyControl;

class CUICEbyApp : public UICUtil::CUISubAppLogic
{
public:
    explicit CUICEbyApp(OMThread* thread);
    ~CUICEbyApp() override;

    const char* getName() const override { return "UISubAppEmbroidery"; }
    // The logic's things (see CUISubAppLogic), the control and the stitch-out action.
    bool createThings() override;
    // Runs the hoop selection; the screen's sub-application builds it. Nothing here.
    virtual void selectHoop() {}

    CUICEbyControl* getControl() const { return m_control; }
    UICI::IUIAction* getActionStitchOut() const { return m_stitchOut.get(); }

private:
    CUICEbyControl* m_control = nullptr;
    UIF::TUIFRef<UICI::IUIAction> m_stitchOut;
};

} // namespace UICEby
