// The base of the main application: the root of the user interface's logic, a reactive bus
// handler ("UIMainApp") on the window thread, which makes one sub-application current for each
// run mode the system enters. The user-interface manager's run-mode entry and mode-change
// preparation only post to the main application's thread; the work runs in state ready (in
// both of its sub-states), with the manager's handle shared by everything that must finish
// first.
//
// Reactions added to the statechart of IUIReactiveAndMsgHandler:
//
//     ready
//       evUICIEnterRunMode(m, s, h) / switchSubApp(m, s, h)
//       evUICIPrepareModeChange(h)  / prepareSubAppModeChange(h)
//       evUICIStartRunMode          / the current sub-application, if any: checkInitialUserSetup,
//                                     then its enterRunMode with its stored modes
//       started
//         evUICIStart / startThings (every start after a run-mode entry starts again)
//
// Switching (switchSubApp): the new sub-application (getSubApp) takes the run mode and sub-mode
// even when it is the current one, and then nothing else happens. Otherwise, entering Setup
// suspends the old one and remembers it; any other mode deinitialises it. While one is
// remembered, the next switch leaves setup: the remembered one resumes when it is the new one,
// else it is deinitialised and the new one initialised. Without a remembered one the new one
// is initialised. Deinitialising the main application deinitialises the current and the
// remembered sub-application.
//
// The initial user setup is offered once per main application, which the machine makes at each
// boot: at the first start of Sewing, Embroidery or StitchRegulator while the published language
// is exactly "UNDEFINED", "Undefined" or "undefined".
#pragma once

#include "runtime/SYMI/ERunModes.h"
#include "ui_utilities/UICI/CUIConfirmationPtr.h"
#include "ui_utilities/UICI/IUIReactiveAndMsgHandler.h"

#include <atomic>

namespace UICI
{

class IUISubApp;

class IUIMainApp : public IUIReactiveAndMsgHandler
{
public:
    explicit IUIMainApp(OMThread* thread);
    ~IUIMainApp() override;

    const char* getName() const override { return "UIMainApp"; }

    // Posts evUICIEnterRunMode; a refused post is a broken invariant.
    virtual void enterRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                              CUIConfirmationPtr handle);
    // Posts evUICIPrepareModeChange; a refused post is a broken invariant.
    virtual void prepareModeChange(CUIConfirmationPtr handle);
    // The sub-application that serves the modes, or null.
    virtual IUISubApp* getSubApp(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode) = 0;
    // Empty here.
    virtual void onInitialUserSetup();
    virtual void switchSubApp(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                              CUIConfirmationPtr handle);
    // The current sub-application prepares with a copy of the handle.
    virtual void prepareSubAppModeChange(CUIConfirmationPtr handle);

    // Deinitialises the current and the remembered sub-application with copies of the handle
    // and forgets both.
    void deactivate(CUIConfirmationPtr handle) override;
    // Starts the current sub-application, then posts evUICIStartRunMode.
    void startThings() override;

    // At most once per main application; see the header comment.
    void checkInitialUserSetup();

    IUISubApp* getCurrentSubApp() const { return m_currentSubApp; }
    void setCurrentSubApp(IUISubApp* subApp) { m_currentSubApp = subApp; }
    IUISubApp* getRememberedSubApp() const { return m_rememberedSubApp; }

    // Whether this main application made the initial user setup check; read from any thread.
    bool isSetupChecked() const { return m_initialUserSetupChecked.load(); }

private:
    void buildMainAppStates();

    IUISubApp* m_currentSubApp = nullptr;
    IUISubApp* m_rememberedSubApp = nullptr;
    // Set once the language was looked at in a run mode that asks for it.
    std::atomic<bool> m_initialUserSetupChecked{false};
};

} // namespace UICI
