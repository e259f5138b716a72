// The logic of the sewing sub-application: its sewing control and the actions its keys and
// buttons run, and the fabric advisor with the action that shows its dialog. Rewinding the
// pattern to its start and clearing the stitch settings need the sewing controller's road, which
// the machine does not have yet: those actions exist and do nothing. Window thread.
#pragma once

#include "ui_utilities/UICUtil/CUISubAppLogic.h"

namespace UICSew
{

class CUICSewControl;
class CUICSewFabrisor;

class CUICSewApp : public UICUtil::CUISubAppLogic
{
public:
    // An action of the sewing logic whose road is not built: running it does nothing.
    class CActionPending : public UICI::IUIAction
    {
    public:
        void doExecute(int) override {}
    };

    explicit CUICSewApp(OMThread* thread);
    ~CUICSewApp() override;

    const char* getName() const override { return "UISubAppSewing"; }
    // The logic's things (see CUISubAppLogic), the control and the actions.
    bool createThings() override;

    CUICSewControl* getControl() const { return m_control; }
    CUICSewFabrisor* getFabrisor() const { return m_fabrisor; }
    UICI::IUIAction* getActionRewindToStart() const { return m_rewindToStart.get(); }
    UICI::IUIAction* getActionClearStitchSettings() const { return m_clearStitchSettings.get(); }
    UICI::IUIAction* getActionShowFabrisor() const { return m_showFabrisor.get(); }

private:
    CUICSewControl* m_control = nullptr;
    CUICSewFabrisor* m_fabrisor = nullptr;
    UIF::TUIFRef<UICI::IUIAction> m_rewindToStart;
    UIF::TUIFRef<UICI::IUIAction> m_clearStitchSettings;
    UIF::TUIFRef<UICI::IUIAction> m_showFabrisor;
};

} // namespace UICSew
