// The logic of the embroidery sub-application: its embroidery control, its hoop model (one of
// its children: the selected and the attached hoop, their geometry, the module's hoop reports)
// and the actions of its keys and windows: the 22 that drive the control (stitch out among
// them), each a child thing, hoop calibration and hoop selection (left to the screen,
// selectHoop). Window thread.
#pragma once

#include "ui_embroidery/UICEby/UICEbyControlActions.h"
#include "ui_utilities/UICUtil/CUISubAppLogic.h"

#include <tuple>

namespace UICEby
{

class CUICEbyCombinedDesign;
class CUICEbyControl;
class CUICEbyModelHoop;
class CUIActionEbyCalibrate;
class CUIActionEbySelectHoop;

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
    // The actions that drive the control.
    CUIActionEbyAddDesign* getActionAddDesign() const { return action<CUIActionEbyAddDesign>(); }
    CUIActionEbyAdjustThreadTension* getActionAdjustThreadTension() const
    {
        return action<CUIActionEbyAdjustThreadTension>();
    }
    CUIActionEbyChangeStitchSettings* getActionChangeStitchSettings() const
    {
        return action<CUIActionEbyChangeStitchSettings>();
    }
    CUIActionEbyChangeThreadBrand* getActionChangeThreadBrand() const
    {
        return action<CUIActionEbyChangeThreadBrand>();
    }
    CUIActionEbyCheckDesignBottomLeft* getActionCheckDesignBottomLeft() const
    {
        return action<CUIActionEbyCheckDesignBottomLeft>();
    }
    CUIActionEbyCheckDesignBottomRight* getActionCheckDesignBottomRight() const
    {
        return action<CUIActionEbyCheckDesignBottomRight>();
    }
    CUIActionEbyCheckDesignOutline* getActionCheckDesignOutline() const
    {
        return action<CUIActionEbyCheckDesignOutline>();
    }
    CUIActionEbyCheckDesignTopLeft* getActionCheckDesignTopLeft() const
    {
        return action<CUIActionEbyCheckDesignTopLeft>();
    }
    CUIActionEbyCheckDesignTopRight* getActionCheckDesignTopRight() const
    {
        return action<CUIActionEbyCheckDesignTopRight>();
    }
    CUIActionEbyDeleteDesign* getActionDeleteDesign() const
    {
        return action<CUIActionEbyDeleteDesign>();
    }
    CUIActionEbyEditDesign* getActionEditDesign() const { return action<CUIActionEbyEditDesign>(); }
    CUIActionEbyEndlessFillHoop* getActionEndlessFillHoop() const
    {
        return action<CUIActionEbyEndlessFillHoop>();
    }
    CUIActionEbyEscape* getActionEscape() const { return action<CUIActionEbyEscape>(); }
    CUIActionEbyGoToUserStitch* getActionGoToUserStitch() const
    {
        return action<CUIActionEbyGoToUserStitch>();
    }
    CUIActionEbyMoveHoopToThreadingPosition* getActionMoveHoopToThreadingPosition() const
    {
        return action<CUIActionEbyMoveHoopToThreadingPosition>();
    }
    CUIActionEbyNewDesign* getActionNewDesign() const { return action<CUIActionEbyNewDesign>(); }
    CUIActionEbyOK* getActionOK() const { return action<CUIActionEbyOK>(); }
    CUIActionEbySaveDesign* getActionSaveDesign() const { return action<CUIActionEbySaveDesign>(); }
    CUIActionEbySelectDesignByNumber* getActionSelectDesignByNumber() const
    {
        return action<CUIActionEbySelectDesignByNumber>();
    }
    CUIActionEbySkipStitches* getActionSkipStitches() const
    {
        return action<CUIActionEbySkipStitches>();
    }
    CUIActionEbyUndoSkipStitches* getActionUndoSkipStitches() const
    {
        return action<CUIActionEbyUndoSkipStitches>();
    }
    // The stitch-out action, which the frame binds to its key.
    UICI::IUIAction* getActionStitchOut() const { return action<CUIActionEbyStitchOut>(); }
    CUICEbyModelHoop* getModelHoop() const;
    CUIActionEbyCalibrate* getActionCalibrate() const;
    CUIActionEbySelectHoop* getActionSelectHoop() const;

private:
    template <class A> A* action() const { return std::get<UIF::TUIFRef<A>>(m_actions).get(); }
    template <class A> void makeAction(UIF::TUIFRef<A>& slot);

    CUICEbyControl* m_control = nullptr;
    std::tuple<
        UIF::TUIFRef<CUIActionEbyAddDesign>, UIF::TUIFRef<CUIActionEbyAdjustThreadTension>,
        UIF::TUIFRef<CUIActionEbyChangeStitchSettings>, UIF::TUIFRef<CUIActionEbyChangeThreadBrand>,
        UIF::TUIFRef<CUIActionEbyCheckDesignBottomLeft>,
        UIF::TUIFRef<CUIActionEbyCheckDesignBottomRight>,
        UIF::TUIFRef<CUIActionEbyCheckDesignOutline>, UIF::TUIFRef<CUIActionEbyCheckDesignTopLeft>,
        UIF::TUIFRef<CUIActionEbyCheckDesignTopRight>, UIF::TUIFRef<CUIActionEbyDeleteDesign>,
        UIF::TUIFRef<CUIActionEbyEditDesign>, UIF::TUIFRef<CUIActionEbyEndlessFillHoop>,
        UIF::TUIFRef<CUIActionEbyEscape>, UIF::TUIFRef<CUIActionEbyGoToUserStitch>,
        UIF::TUIFRef<CUIActionEbyMoveHoopToThreadingPosition>, UIF::TUIFRef<CUIActionEbyNewDesign>,
        UIF::TUIFRef<CUIActionEbyOK>, UIF::TUIFRef<CUIActionEbySaveDesign>,
        UIF::TUIFRef<CUIActionEbySelectDesignByNumber>, UIF::TUIFRef<CUIActionEbySkipStitches>,
        UIF::TUIFRef<CUIActionEbyStitchOut>, UIF::TUIFRef<CUIActionEbyUndoSkipStitches>>
        m_actions;
    UIF::TUIFRef<CUICEbyModelHoop> m_modelHoop;
    UIF::TUIFRef<CUIActionEbyCalibrate> m_calibrate;
    UIF::TUIFRef<CUIActionEbySelectHoop> m_selectHoop;
};

} // namespace UICEby
