// The logic half of the system-mode window: the modal window the user interface lays over any
// screen while the machine runs one of its short automatic operations or is in a special state
// (threading, cutting, presser foot and feed dog, hook, locked machine, pairing a wireless foot
// control), and which also carries the technician's machine-state page.
//
// It follows the machine controller's system mode. A mode whose run mode or sub-mode is flagged
// opens the window (or, when open, only moves its two models: the layout half's page deck
// follows the sub-mode model); any other mode closes it. Flags cover run modes 0..6 and
// sub-modes 0..151; a mode outside these ranges counts as unflagged. Key code 600 (or the
// show-machine-state action) toggles the machine-state page, sub-mode 152: with no flagged mode
// it opens and closes the window, during a flagged mode it switches to the page and close
// returns to the mode's page. In sub-mode 151 the pedal of a newly detected wireless foot control
// accepts that control.
//
//     current sub-mode     close                       showMachineState
//     152 (none)           window closes               open: closes; else opens on page 152
//     flagged S            sub-mode model := S, open   sub-mode model := 152, opens if closed
//
// The layout half implements createLayout; the window wraps its root in a dialog over the window
// root. Window thread: the four receivers share one receiver-thread base bound to the thread that
// constructs the window.
#pragma once

#include "machine_control/MACI/CMsgMACSystemModeChanged.h"
#include "sensors_inputs/KICI/CMsgKICKeyStateChanged.h"
#include "sensors_inputs/WFCI/CMsgWFCAcceptNewFootControl.h"
#include "sensors_inputs/WFCI/CMsgWFCNewFootControlDetected.h"
#include "sensors_inputs/WFCI/CMsgWFCNewFootControlPedalPressed.h"
#include "ui_framework/UIF/CUIFDefaultValueModel.h"
#include "ui_utilities/UICI/IUIAction.h"
#include "ui_utilities/UICI/IUIWinAdapter.h"
#include "ui_utilities/UICUtil/CUIActionInvokeSYMModeFactory.h"

#include <array>
#include <string>

class PegThing;

namespace UIF
{
class CUIFWidget;
}

namespace UICUtil
{

class CUIActionSaveRestoreParams;
class CUIModelObservables;
class CUIParamTracker;

class IUIWinSystemMode
    : public UICI::IUIWinAdapter,
      public MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedReceiver,
      public KICI::CMsgKICKeyStateChanged::CMsgKICKeyStateChangedReceiver,
      public WFCI::CMsgWFCNewFootControlPedalPressed::CMsgWFCNewFootControlPedalPressedReceiver,
      public WFCI::CMsgWFCAcceptNewFootControl::CMsgWFCAcceptNewFootControlSender,
      public WFCI::CMsgWFCNewFootControlDetected::CMsgWFCNewFootControlDetectedReceiver
{
public:
    // Runs the window's showMachineState; the argument is ignored. Holds no reference on the
    // window, which holds one on it.
    class CActionShowMachineState : public UICI::IUIAction
    {
    public:
        // A null window is a broken invariant.
        explicit CActionShowMachineState(IUIWinSystemMode* window);
        void doExecute(int argument) override;

    private:
        IUIWinSystemMode* m_window;
    };

    static constexpr int RUN_MODE_COUNT = 7;
    static constexpr int SUB_MODE_COUNT = 152;
    // The sub-mode of the machine-state page, and "no flagged mode".
    static constexpr int MACHINE_STATE_PAGE = 152;
    static constexpr int32_t MACHINE_STATE_KEY = 600;
    static constexpr int PAIRING_SUB_MODE = 151;

    // Closed, nothing flagged; subscribes to key code 600 only, without a report of its state.
    IUIWinSystemMode();
    ~IUIWinSystemMode() override;

    // Open on a flagged mode: back to that mode's page. Otherwise the tree destroys itself.
    void close() override;
    // Builds the layout and opens it as a dialog on the parent; nothing when open already (an
    // open window follows its models) or without a parent.
    virtual void open(PegThing* parent);
    virtual UIF::CUIFWidget* createLayout() = 0;
    // See the table in the header.
    void showMachineState();

    // Out-of-range indices are ignored.
    void setRunModeFlag(int runMode, bool flag);
    void setSubModeFlag(int subMode, bool flag);
    bool isRunModeFlagged(int runMode) const;
    bool isSubModeFlagged(int subMode) const;

    // No reference is added.
    UIF::CUIFDefaultValueModel* getRunModeModel() const { return m_runModeModel.get(); }
    UIF::CUIFDefaultValueModel* getSubModeModel() const { return m_subModeModel.get(); }
    // Made on first call; the window keeps one reference.
    CActionShowMachineState* getShowMachineStateAction();
    // Made on first call over the window's own parameters; the window keeps it.
    CUIActionSaveRestoreParams* getSaveRestoreParamsAction();
    // Made on first call; the window keeps one reference.
    CUIParamTracker* getParamTracker();
    // A new run-mode request (kind 2); the caller takes it over.
    static CUIActionInvokeSYMModeFactory::CUIActionInvokeSYMMode*
    createInvokeSYMModeAction(int runMode, int subMode);
    // A new list of every observable; the caller takes it over.
    static CUIModelObservables* createModelObservables();

    bool isOpen() const { return m_open; }
    int getCurrentSubMode() const { return m_currentSubMode; }
    const std::string& getDetectedFootControlID() const { return m_detectedFootControlID; }
    UIF::CUIFWidget* getContent() const { return m_content; }

    using KICI::CMsgKICKeyStateChanged::CMsgKICKeyStateChangedReceiver::receive;
    using MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedReceiver::receive;
    using WFCI::CMsgWFCNewFootControlDetected::CMsgWFCNewFootControlDetectedReceiver::receive;
    using WFCI::CMsgWFCNewFootControlPedalPressed::CMsgWFCNewFootControlPedalPressedReceiver::
        receive;
    void receive(const MACI::CMsgMACSystemModeChanged& message) override;
    void receive(const KICI::CMsgKICKeyStateChanged& message) override;
    void receive(const WFCI::CMsgWFCNewFootControlPedalPressed& message) override;
    void receive(const WFCI::CMsgWFCNewFootControlDetected& message) override;

protected:
    void onSystemModeChanged(int32_t runMode, int32_t subMode);

private:
    bool m_open = false;
    int m_currentSubMode = MACHINE_STATE_PAGE;
    std::array<bool, RUN_MODE_COUNT> m_runModeFlags{};
    std::array<bool, SUB_MODE_COUNT> m_subModeFlags{};
    std::string m_detectedFootControlID;
    UIF::CUIFWidget* m_content = nullptr;
    UIF::TUIFRef<CActionShowMachineState> m_showMachineState;
    CUIActionSaveRestoreParams* m_saveRestore = nullptr;
    UIF::TUIFRef<CUIParamTracker> m_paramTracker;
    UIF::TUIFRef<UIF::CUIFDefaultValueModel> m_runModeModel;
    UIF::TUIFRef<UIF::CUIFDefaultValueModel> m_subModeModel;
};

} // namespace UICUtil
