// The logic base of the embroidery windows: what their layouts bind of the embroidery
// sub-application (every action, model and helper it owns, each getter answering the member as
// the sub-application stores it) and the sub-application's parameter cache for their widgets.
// Only createActionTransformDesign makes something. Window thread.
#pragma once

#include "ui_embroidery/UICEby/CUICEbyApp.h"
#include "ui_utilities/UICI/IUIWinAdapter.h"

namespace UICUtil
{
// A declaration is enough, as this header only passes the pointer on.
class CUIModelText;
} // namespace UICUtil

namespace UICEby
{

// Keeps no state but the pointer to the sub-application. Each getter reads the sub-application
// again on every call, so a layout that stores an answer keeps the pointer as it was at that
// moment and does not see a later change.
class CUICEbyWinMain : public UICI::IUIWinAdapter
{
public:
    // A null owner is a broken invariant.
    explicit CUICEbyWinMain(CUICEbyApp* owner);

    // Declared pure here, so the class stays abstract and a concrete window has to say how it
    // closes.
    void close() override = 0;
    // The adapter of the id from the sub-application's parameter cache, made on first use.
    UICI::CUIParamAdapter* getParameter(int id) override;

    // The inline getters call through m_owner, so the full definition of CUICEbyApp must be
    // included above; a forward declaration would not compile.
    CUIActionEbyAddDesign* getActionAddDesign() const { return m_owner->getActionAddDesign(); }
    CUIActionEbyAdjustThreadTension* getActionAdjustThreadTension() const
    {
        return m_owner->getActionAdjustThreadTension();
    }
    CUIActionEbyCalibrate* getActionCalibrate() const { return m_owner->getActionCalibrate(); }
    CUIActionEbyChangeStitchSettings* getActionChangeStitchSettings() const
    {
        return m_owner->getActionChangeStitchSettings();
    }
    // Executing this action only posts an event to the control; the charts themselves are reached
    // through getThreadBrand.
    CUIActionEbyChangeThreadBrand* getActionChangeThreadBrand() const
    {
        return m_owner->getActionChangeThreadBrand();
    }
    // The four corner actions and the outline action ignore the value they are executed with, so a
    // layout chooses the target by the getter it binds, not by an argument.
    CUIActionEbyCheckDesignBottomLeft* getActionCheckDesignBottomLeft() const
    {
        return m_owner->getActionCheckDesignBottomLeft();
    }
    CUIActionEbyCheckDesignBottomRight* getActionCheckDesignBottomRight() const
    {
        return m_owner->getActionCheckDesignBottomRight();
    }
    CUIActionEbyCheckDesignOutline* getActionCheckDesignOutline() const
    {
        return m_owner->getActionCheckDesignOutline();
    }
    CUIActionEbyCheckDesignTopLeft* getActionCheckDesignTopLeft() const
    {
        return m_owner->getActionCheckDesignTopLeft();
    }
    CUIActionEbyCheckDesignTopRight* getActionCheckDesignTopRight() const
    {
        return m_owner->getActionCheckDesignTopRight();
    }
    CUIActionEbyDeleteDesign* getActionDeleteDesign() const
    {
        return m_owner->getActionDeleteDesign();
    }
    CUIActionEbyEditDesign* getActionEditDesign() const { return m_owner->getActionEditDesign(); }
    CUIActionEbyEndlessFillHoop* getActionEndlessFillHoop() const
    {
        return m_owner->getActionEndlessFillHoop();
    }
    CUIActionEbyEscape* getActionEscape() const { return m_owner->getActionEscape(); }
    // The target comes from a number box that the action opens, not from the executed value, so a
    // plain button can bind it.
    CUIActionEbyGoToUserStitch* getActionGoToUserStitch() const
    {
        return m_owner->getActionGoToUserStitch();
    }
    CUIActionEbyMoveHoopToThreadingPosition* getActionMoveHoopToThreadingPosition() const
    {
        return m_owner->getActionMoveHoopToThreadingPosition();
    }
    CUIActionEbyNewDesign* getActionNewDesign() const { return m_owner->getActionNewDesign(); }
    CUIActionEbyOK* getActionOK() const { return m_owner->getActionOK(); }
    CUIActionEbySaveDesign* getActionSaveDesign() const { return m_owner->getActionSaveDesign(); }
    CUIActionEbySelectDesignByNumber* getActionSelectDesignByNumber() const
    {
        return m_owner->getActionSelectDesignByNumber();
    }
    CUIActionEbySelectHoop* getActionSelectHoop() const { return m_owner->getActionSelectHoop(); }
    // Here the executed value counts: 5 skips one stitch forward, -25 skips 25 back, 0 skips none.
    CUIActionEbySkipStitches* getActionSkipStitches() const
    {
        return m_owner->getActionSkipStitches();
    }
    CUIActionEbyStitchOut* getActionStitchOut() const { return m_owner->getActionStitchOut(); }
    CUIActionEbyUndoSkipStitches* getActionUndoSkipStitches() const
    {
        return m_owner->getActionUndoSkipStitches();
    }
    UICUtil::CUIActionInvokeSYMModeFactory* getSYMModeFactory() const
    {
        return m_owner->getSYMModeFactory();
    }
    UICUtil::CUIActionSaveRestoreParams* getActionSaveRestoreParams() const
    {
        return m_owner->getActionSaveRestoreParams();
    }
    UICUtil::CUIManualIncrementEncoder::CMIEMapAction* getMIEMapAction() const
    {
        return m_owner->getMIEMapAction();
    }
    CUICEbyCombinedDesign* getCombinedDesign() const { return m_owner->getCombinedDesign(); }
    CUICEbyDrawer* getDrawer() const { return m_owner->getDrawer(); }
    // May be null, which getModelDesignNumber tests for; a layout that calls the control directly
    // has to test as well.
    CUICEbyControl* getControl() const { return m_owner->getControl(); }
    // The control's design-number text; null without a control.
    UICUtil::CUIModelText* getModelDesignNumber() const;
    CUICEbyEndlessEby* getEndlessEby() const { return m_owner->getEndlessEby(); }
    CUICEbyModelHoop* getModelHoop() const { return m_owner->getModelHoop(); }
    CUICEbyModelIncrementKnobActions* getModelIncrementKnobActions() const
    {
        return m_owner->getModelIncrementKnobActions();
    }
    UICUtil::CUIModelValue* getModelValue() const { return m_owner->getModelValue(); }
    // Not the catalog of the thread charts, which is a child of the chart holder and is reached
    // through its getCatalog.
    UICUtil::CUIStorageDeviceCatalog* getCatalogDesigns() const
    {
        return m_owner->getCatalogDesigns();
    }
    // The holder deletes itself in its terminate, so a stored pointer must not be used after that.
    // Its thread list is null until its createThings has made it.
    CUICEbyThreadBrand* getThreadBrand() const { return m_owner->getThreadBrand(); }
    UICUtil::CUIVFMActionDelegator* getVFMActionDelegator() const
    {
        return m_owner->getVFMActionDelegator();
    }
    // A new action of the kind for the sub-application's designs; the caller takes it over.
    CUIActionEbyTransformDesign* createActionTransformDesign(int kind);

    // For what the getters above do not pass on; the pointer stays the property of others.
    CUICEbyApp* getOwner() const { return m_owner; }

private:
    // Set once by the constructor and not deleted here. The getters dereference it without a test,
    // so the sub-application must outlive every call made on the window.
    CUICEbyApp* m_owner;
};

} // namespace UICEby
