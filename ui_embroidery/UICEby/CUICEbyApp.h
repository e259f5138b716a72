// The logic of the embroidery sub-application. It makes and owns everything the embroidery
// windows show or drive: the designs placed in the hoop, their thread brand, the hoop model, the
// design catalog, the hoop view drawer, endless embroidery, the control statechart, the
// increment-knob actions, the 23 actions of the buttons (22 driving the control, hoop selection
// left to the screen's selectHoop), the encoder map, the key delegator, the run-mode factory,
// the parameter save-and-restore, hoop calibration and a value model. createThings makes the 37
// in that order and adds each to the children, which the frame then creates, initialises, starts
// and terminates; the frame builds its windows over them. Embroidery behaviour itself lives in
// the control. Window thread.
#pragma once

#include "ui_embroidery/UICEby/UICEbyControlActions.h"
#include "ui_utilities/UICUtil/CUISubAppLogic.h"

#include <memory>
#include <tuple>

namespace UICUtil
{
class CUIActionSaveRestoreParams;
class CUIModelValue;
class CUIStorageDeviceCatalog;
} // namespace UICUtil

namespace UICEby
{

class CUICEbyCombinedDesign;
class CUICEbyControl;
class CUICEbyDrawer;
class CUICEbyEndlessEby;
class CUICEbyModelHoop;
class CUICEbyModelIncrementKnobActions;
class CUICEbyThreadBrand;
class CUIActionEbyCalibrate;
class CUIActionEbySelectHoop;
class CUIActionEbyTransformDesign;

class CUICEbyApp : public UICUtil::CUISubAppLogic
{
public:
    // The sub-mode that opens the test designs.
    static constexpr SYMI::ESYMISubModes kTestDesignSubMode = SYMI::UserEbyTestPattern;
    static constexpr const char* kUserDesignsDevice = "EmbroideryUserDesigns";

    explicit CUICEbyApp(OMThread* thread);
    ~CUICEbyApp() override;

    const char* getName() const override { return "UISubAppEmbroidery"; }
    // Makes the 37 members and adds them to the children; false, nothing made, when the run-mode
    // factory cannot be made.
    bool createThings() override;
    // The children end, then the members are forgotten (and those held here released).
    void terminateThings() override;
    // The catalog reads its current device again: the listing may have changed meanwhile.
    void resume() override;
    // Never delays a run-mode change, not even during a stitch-out: the handle goes at once.
    void prepareModeChange(UICI::CUIConfirmationPtr handle) override;
    // Sub-mode 123 opens the test designs' selection; any other opens the user's designs when the
    // catalog has no device yet. The value model reads 0 afterwards.
    void enterRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode) override;
    // Runs the hoop selection; the screen's sub-application builds it. Nothing here.
    virtual void selectHoop() {}

    // A new action applying the transformation kind to the designs; the caller takes it over.
    CUIActionEbyTransformDesign* createTransformDesignAction(int kind);

    // The members as stored: null before createThings and after terminateThings.
    virtual CUICEbyCombinedDesign* getCombinedDesign() const { return m_combinedDesign.get(); }
    CUICEbyThreadBrand* getThreadBrand() const { return m_threadBrand; }
    CUICEbyModelHoop* getModelHoop() const;
    UICUtil::CUIStorageDeviceCatalog* getCatalogDesigns() const { return m_catalog; }
    CUICEbyDrawer* getDrawer() const { return m_drawer.get(); }
    CUICEbyEndlessEby* getEndlessEby() const { return m_endless.get(); }
    CUICEbyControl* getControl() const { return m_control; }
    CUICEbyModelIncrementKnobActions* getModelIncrementKnobActions() const
    {
        return m_knobActions.get();
    }
    UICUtil::CUIActionSaveRestoreParams* getActionSaveRestoreParams() const
    {
        return m_saveRestoreParams;
    }
    UICUtil::CUIModelValue* getModelValue() const { return m_modelValue; }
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
    CUIActionEbyStitchOut* getActionStitchOut() const { return action<CUIActionEbyStitchOut>(); }
    CUIActionEbyUndoSkipStitches* getActionUndoSkipStitches() const
    {
        return action<CUIActionEbyUndoSkipStitches>();
    }
    CUIActionEbyCalibrate* getActionCalibrate() const;
    CUIActionEbySelectHoop* getActionSelectHoop() const;

private:
    template <class A> A* action() const { return std::get<UIF::TUIFRef<A>>(m_actions).get(); }
    template <class A> void makeAction(UIF::TUIFRef<A>& slot);

    UIF::TUIFRef<CUICEbyCombinedDesign> m_combinedDesign;
    // Ends itself with the children.
    CUICEbyThreadBrand* m_threadBrand = nullptr;
    UIF::TUIFRef<CUICEbyModelHoop> m_modelHoop;
    // Ends itself (its statechart) when the children let it go.
    UICUtil::CUIStorageDeviceCatalog* m_catalog = nullptr;
    UIF::TUIFRef<CUICEbyDrawer> m_drawer;
    std::unique_ptr<CUICEbyEndlessEby> m_endless;
    // Deletes itself with the children.
    CUICEbyControl* m_control = nullptr;
    UIF::TUIFRef<CUICEbyModelIncrementKnobActions> m_knobActions;
    // In the order they are made.
    std::tuple<
        UIF::TUIFRef<CUIActionEbyOK>, UIF::TUIFRef<CUIActionEbyEscape>,
        UIF::TUIFRef<CUIActionEbyEditDesign>, UIF::TUIFRef<CUIActionEbyNewDesign>,
        UIF::TUIFRef<CUIActionEbyAddDesign>, UIF::TUIFRef<CUIActionEbyEndlessFillHoop>,
        UIF::TUIFRef<CUIActionEbyCheckDesignOutline>, UIF::TUIFRef<CUIActionEbyCheckDesignTopLeft>,
        UIF::TUIFRef<CUIActionEbyCheckDesignTopRight>,
        UIF::TUIFRef<CUIActionEbyCheckDesignBottomLeft>,
        UIF::TUIFRef<CUIActionEbyCheckDesignBottomRight>, UIF::TUIFRef<CUIActionEbyStitchOut>,
        UIF::TUIFRef<CUIActionEbySelectDesignByNumber>, UIF::TUIFRef<CUIActionEbySkipStitches>,
        UIF::TUIFRef<CUIActionEbyGoToUserStitch>, UIF::TUIFRef<CUIActionEbyUndoSkipStitches>,
        UIF::TUIFRef<CUIActionEbyMoveHoopToThreadingPosition>,
        UIF::TUIFRef<CUIActionEbyAdjustThreadTension>, UIF::TUIFRef<CUIActionEbySaveDesign>,
        UIF::TUIFRef<CUIActionEbyDeleteDesign>, UIF::TUIFRef<CUIActionEbyChangeThreadBrand>,
        UIF::TUIFRef<CUIActionEbyChangeStitchSettings>>
        m_actions;
    UIF::TUIFRef<CUIActionEbySelectHoop> m_selectHoop;
    // Deletes itself with the children.
    UICUtil::CUIActionSaveRestoreParams* m_saveRestoreParams = nullptr;
    UIF::TUIFRef<CUIActionEbyCalibrate> m_calibrate;
    // Keeps itself from createThings to terminate.
    UICUtil::CUIModelValue* m_modelValue = nullptr;
};

} // namespace UICEby
