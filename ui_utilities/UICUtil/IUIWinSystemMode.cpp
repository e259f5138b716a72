/*
 * Turns mode messages, key 600 and the action into values of two models and into the opening or
 * closing of one dialog. The member m_currentSubMode steers this: close reads it to choose between
 * going back to a mode's page and taking the window down. A mode change therefore stores it before
 * it calls open or close. The models are set before open, so a layout built at that moment finds
 * the right page in them.
 */
#include "ui_utilities/UICUtil/IUIWinSystemMode.h"

#include "serialisation/TCSI/assertionFailed.h"
#include "ui_framework/UIF/CUIFDialog.h"
#include "ui_framework/UIF/CUIFWidget.h"
#include "ui_utilities/UICUtil/CUIActionSaveRestoreParams.h"
#include "ui_utilities/UICUtil/CUIModelObservables.h"
#include "ui_utilities/UICUtil/CUIParamTracker.h"
#include "ui_utilities/UICUtil/UICUtilWindowRoot.h"

#include <utility>

namespace UICUtil
{

IUIWinSystemMode::CActionShowMachineState::CActionShowMachineState(IUIWinSystemMode* window)
    : m_window(window)
{
    TCSI_ASSERT_TEXT(window != nullptr, "machine-state action without a window");
}

void IUIWinSystemMode::CActionShowMachineState::doExecute(int)
{
    m_window->showMachineState();
}

IUIWinSystemMode::IUIWinSystemMode()
    : m_runModeModel(new UIF::CUIFDefaultValueModel()),
      m_subModeModel(new UIF::CUIFDefaultValueModel())
{
    m_runModeModel->setMinimum(0.0f);
    m_runModeModel->setMaximum(static_cast<float>(RUN_MODE_COUNT - 1));
    m_subModeModel->setMinimum(0.0f);
    // The range ends at 152, one above the last sub-mode that can be flagged, so that the
    // machine-state page fits in.
    m_subModeModel->setMaximum(static_cast<float>(MACHINE_STATE_PAGE));
    registerKey(MACHINE_STATE_KEY, true, false);
}

IUIWinSystemMode::~IUIWinSystemMode()
{
    // Whatever mode is current, the tree goes with the window.
    m_currentSubMode = MACHINE_STATE_PAGE;
    // With sub-mode 30 still current, close would only set the model and leave the tree alive
    // without its window.
    close();
    m_runModeModel = nullptr;
    m_subModeModel = nullptr;
    m_showMachineState = nullptr;
    // A plain pointer, unlike the counted references around it, so the action has to be ended
    // explicitly.
    if (CUIActionSaveRestoreParams* saveRestore = std::exchange(m_saveRestore, nullptr))
        saveRestore->terminate();
    m_paramTracker = nullptr;
}

void IUIWinSystemMode::open(PegThing* parent)
{
    if (m_open || parent == nullptr)
        return;
    m_open = true;
    m_content = createLayout();
    if (m_content == nullptr)
    {
        // Taken back after a failed layout, so that the next flagged mode or key press can try
        // again.
        m_open = false;
        return;
    }
    // The dialog goes with its content.
    auto* dialog = new UIF::CUIFDialog(m_content);
    dialog->open(parent);
}

void IUIWinSystemMode::close()
{
    if (!m_open)
        return;
    // Example: in flagged sub-mode 30 with page 152 showing, close sets the model back to 30 and
    // the window stays open.
    if (m_currentSubMode != MACHINE_STATE_PAGE)
    {
        m_subModeModel->setValue(static_cast<float>(m_currentSubMode));
        return;
    }
    m_open = false;
    if (UIF::CUIFWidget* content = std::exchange(m_content, nullptr))
        content->postDestroy();
}

void IUIWinSystemMode::showMachineState()
{
    // This tests the current mode, not the page showing: during a flagged mode a second key press
    // sets 152 again and closes nothing.
    if (m_open && m_currentSubMode == MACHINE_STATE_PAGE)
    {
        close();
        return;
    }
    m_subModeModel->setValue(static_cast<float>(MACHINE_STATE_PAGE));
    open(getWindowRoot());
}

void IUIWinSystemMode::setRunModeFlag(int runMode, bool flag)
{
    // The range is tested before the cast, since -1 would turn into a huge index.
    if (runMode >= 0 && runMode < RUN_MODE_COUNT)
        m_runModeFlags[static_cast<size_t>(runMode)] = flag;
}

void IUIWinSystemMode::setSubModeFlag(int subMode, bool flag)
{
    if (subMode >= 0 && subMode < SUB_MODE_COUNT)
        m_subModeFlags[static_cast<size_t>(subMode)] = flag;
}

bool IUIWinSystemMode::isRunModeFlagged(int runMode) const
{
    return runMode >= 0 && runMode < RUN_MODE_COUNT && m_runModeFlags[static_cast<size_t>(runMode)];
}

bool IUIWinSystemMode::isSubModeFlagged(int subMode) const
{
    return subMode >= 0 && subMode < SUB_MODE_COUNT && m_subModeFlags[static_cast<size_t>(subMode)];
}

IUIWinSystemMode::CActionShowMachineState* IUIWinSystemMode::getShowMachineStateAction()
{
    if (!m_showMachineState)
        m_showMachineState = new CActionShowMachineState(this);
    return m_showMachineState.get();
}

CUIActionSaveRestoreParams* IUIWinSystemMode::getSaveRestoreParamsAction()
{
    if (m_saveRestore == nullptr)
    {
        m_saveRestore = new CUIActionSaveRestoreParams(getParameters());
        m_saveRestore->createThings();
    }
    return m_saveRestore;
}

CUIParamTracker* IUIWinSystemMode::getParamTracker()
{
    if (!m_paramTracker)
        m_paramTracker = new CUIParamTracker();
    return m_paramTracker.get();
}

CUIActionInvokeSYMModeFactory::CUIActionInvokeSYMMode*
IUIWinSystemMode::createInvokeSYMModeAction(int runMode, int subMode)
{
    auto* action = new CUIActionInvokeSYMModeFactory::CUIActionInvokeSYMMode();
    action->setKind(CUIActionInvokeSYMModeFactory::CUIActionInvokeSYMMode::eRunMode)
        ->setRunMode(runMode)
        ->setSubMode(subMode);
    return action;
}

CUIModelObservables* IUIWinSystemMode::createModelObservables()
{
    return new CUIModelObservables(nullptr);
}

void IUIWinSystemMode::onSystemModeChanged(int32_t runMode, int32_t subMode)
{
    // One flag is enough: with run mode 3 flagged, the window opens for a sub-mode that is not
    // flagged itself.
    if (isRunModeFlagged(runMode) || isSubModeFlagged(subMode))
    {
        m_runModeModel->setValue(static_cast<float>(runMode));
        m_subModeModel->setValue(static_cast<float>(subMode));
        m_currentSubMode = subMode;
        open(getWindowRoot());
        return;
    }
    // Reset before close, which would otherwise take the old sub-mode for a running mode and keep
    // the window open.
    m_currentSubMode = MACHINE_STATE_PAGE;
    close();
}

void IUIWinSystemMode::receive(const MACI::CMsgMACSystemModeChanged& message)
{
    onSystemModeChanged(message.getRunMode(), message.getSubMode());
}

void IUIWinSystemMode::receive(const KICI::CMsgKICKeyStateChanged& message)
{
    // The release of the key is ignored, so one press toggles once.
    if (message.getKeyPressed() && message.getKeyCode() == MACHINE_STATE_KEY)
        showMachineState();
}

void IUIWinSystemMode::receive(const WFCI::CMsgWFCNewFootControlPedalPressed& message)
{
    // The current mode counts here, so pairing works even while page 152 covers it. The ID sent is
    // that of the pressed pedal, not the stored one.
    if (m_currentSubMode == PAIRING_SUB_MODE)
        send(message.getID(), true);
}

void IUIWinSystemMode::receive(const WFCI::CMsgWFCNewFootControlDetected& message)
{
    m_detectedFootControlID = message.getID();
}

} // namespace UICUtil
