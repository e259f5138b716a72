// The logic of the embroidery sub-application: its embroidery control, its hoop model (one of
// its children: the selected and the attached hoop, their geometry, the module's hoop reports)
// and the actions of its keys and windows: stitch out (which the control carries out), hoop
// calibration and hoop selection (left to the screen, selectHoop). Window thread.
#pragma once

#include "ui_utilities/UICUtil/CUISubAppLogic.h"

namespace UICEby
{

class CUICEbyCombinedDesign;
class CUICEbyControl;
class CUICEbyModelHoop;
class CUIActionEbyCalibrate;
class CUIActionEbySelectHoop;
class CUIActionEbyStitchOut;

class CUICEbyApp : public UICUtil::CUISubAppLogic
{
public:
    explicit CUICEbyApp(OMThread* thread);
    ~CUICEbyApp() override;

    const char* getName() const override { return "UISubAppEmbroidery"; }
    // The logic's things (see CUISubAppLogic), the control, the hoop model and the actions.
    bool createThings() override;
    // Runs the hoop selection; the screen's sub-application builds it. Nothing here.
    virtual void selectHoop() {}

    CUICEbyControl* getControl() const { return m_control; }
    // The designs placed in the hoop, which the knob's re-selections centre and turn; this logic
    // places none, the frame that does gives them.
    virtual CUICEbyCombinedDesign* getCombinedDesign() const { return nullptr; }
    UICI::IUIAction* getActionStitchOut() const;
    CUICEbyModelHoop* getModelHoop() const;
    CUIActionEbyCalibrate* getActionCalibrate() const;
    CUIActionEbySelectHoop* getActionSelectHoop() const;

private:
    CUICEbyControl* m_control = nullptr;
    UIF::TUIFRef<CUIActionEbyStitchOut> m_stitchOut;
    UIF::TUIFRef<CUICEbyModelHoop> m_modelHoop;
    UIF::TUIFRef<CUIActionEbyCalibrate> m_calibrate;
    UIF::TUIFRef<CUIActionEbySelectHoop> m_selectHoop;
};

} // namespace UICEby
