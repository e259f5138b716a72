// Makes the buttons' run-mode actions of a sub-application: each asks the mode master over the
// message bus for a run mode (with its sub-mode where the run mode carries one), the previous
// mode or run mode, the initial mode, or the end of the system, and does not wait for an answer.
// The factory needs the bus (resolveRelations) and deletes itself when terminated. Window thread.
#pragma once

#include "ui_utilities/UICI/IUIAction.h"
#include "ui_utilities/UICI/IUIThing.h"

#include <cstdint>

namespace UICUtil
{

class CUIActionInvokeSYMModeFactory : public UICI::IUIThing
{
public:
    class CUIActionInvokeSYMMode : public UICI::IUIAction
    {
    public:
        enum EKind : int32_t
        {
            eNone = 0,
            eInitialMode = 1,
            eRunMode = 2,
            ePreviousMode = 3,
            ePreviousRunMode = 4,
            eTerminateSystem = 5
        };

        CUIActionInvokeSYMMode* setKind(int kind);
        CUIActionInvokeSYMMode* setRunMode(int runMode);
        CUIActionInvokeSYMMode* setSubMode(int subMode);
        // Sends the kind's bus message; run mode 5 (UICalibration) or above 6 is a broken
        // invariant, kind 0 or above 5 sends nothing.
        void doExecute(int argument) override;

        int32_t getKind() const { return m_kind; }
        int32_t getRunMode() const { return m_runMode; }
        int32_t getSubMode() const { return m_subMode; }

    private:
        int32_t m_kind = eNone;
        int32_t m_runMode = 0;
        int32_t m_subMode = 0;
    };

    // New actions without a reference; the first holder owns them.
    CUIActionInvokeSYMMode* createAction(int runMode, int subMode);
    CUIActionInvokeSYMMode* createInitialModeAction();
    CUIActionInvokeSYMMode* createPreviousModeAction();
    CUIActionInvokeSYMMode* createPreviousRunModeAction();
    CUIActionInvokeSYMMode* createTerminateAction();

    // True when the bus manager exists and has its bus.
    bool resolveRelations() override;
    void terminate() override;
};

} // namespace UICUtil
