// The base of the user-interface subsystem manager ("UIC"). It runs on the window thread and
// turns the system manager's phases into calls on the main application, which the derived
// manager creates in doCreateSubSystem and returns from getMainApp. Phases that complete through
// a step token hand the main application a root confirmation handle on a copy of the token (no
// callback); the step ends when the last handle of the tree is gone. Every token phase fails the
// token when there is no main application, and then calls nothing.
//
// One manager is registered per process (setInstance), also with the system manager; getInstance
// tells the system manager that the caller depends on the user interface.
#pragma once

#include "runtime/SYMI/ISubSystemMGR.h"

namespace UICI
{

class IUIMainApp;

class IUICMGR : public SYMI::ISubSystemMGR
{
public:
    // Forgets the registered manager when it is this one.
    ~IUICMGR() override;

    const char* getName() const override { return "UIC"; }
    bool wantsWinThread() const override { return true; }
    // Null while there is no main application.
    virtual IUIMainApp* getMainApp() = 0;

    // Gives the main application the window thread of the window host's manager and
    // initialises it. The token fails without a main application, without a window host or
    // its window thread, or when the main application does not take the thread.
    void doInitialize(SYMI::CStepTokenPtr token) override;
    // Every run mode: the main application enters it.
    void onEnterRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                        SYMI::CStepTokenPtr token) override;
    void doPrepareModeChange(SYMI::CStepTokenPtr token) override;
    using SYMI::ISubSystemMGR::doPrepareModeChange;
    // The main application deinitialises.
    void doPrepareTerminate(SYMI::CStepTokenPtr token) override;
    // The main application's answer; false without a main application.
    bool doReadConfiguration() override;
    // False without a window host's manager; else the main application's answer, false
    // without a main application.
    bool doResolveRelations() override;
    void doStart() override;
    void doTerminate() override;

    // A null manager or a second registration is a broken invariant.
    static void setInstance(IUICMGR* manager);
    // The registered manager or null.
    static IUICMGR* getInstance();

private:
    // The main application, or null after failing the token.
    IUIMainApp* mainAppOrFail(const SYMI::CStepTokenPtr& token);
};

} // namespace UICI
