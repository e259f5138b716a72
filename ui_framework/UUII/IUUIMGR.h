// The user-interface host manager: the subsystem manager behind the host window ("UUI"), which
// runs on the window thread. One implementation registers itself at start-up (setInstance);
// the user-interface subsystems reach the window manager and the window thread through it.
#pragma once

#include "runtime/SYMI/ISubSystemMGR.h"
#include "ui_framework/UUII/IUUIWindowManager.h"

#include <memory>

class OMThread;

namespace UUII
{

class IUUIMGR : public SYMI::ISubSystemMGR
{
public:
    // The bare machine screen: title "UUIWin", 320 x 240 until set, the presentation manager as
    // root and screen thing.
    class CDefaultWindowManager : public IUUIWindowManager
    {
    public:
        const char* getTitle() override { return "UUIWin"; }
        PegThing* getRootWidget() override;
        PegThing* getScreenWidget() override;
    };

    ~IUUIMGR() override;

    const char* getName() const override { return "UUI"; }
    bool wantsWinThread() const override { return true; }
    virtual OMThread* getWinThread() = 0;
    // Opens the host window when the boot stopped at a fatal error before the window host's
    // initialise opened it, so that the user interface can say on the screen why the machine
    // ends; the window then goes with termination as after a whole boot. True when the window
    // is open or on its way; false for a host without one. Window thread.
    virtual bool openWindowForNotice() { return false; }

    // Registers the one manager (also with the system manager); a second one or null is a
    // broken invariant.
    static void setInstance(IUUIMGR* manager);
    // The manager with its relations resolved, or null.
    static IUUIMGR* getInstance();
    // Forgets the registered manager without deleting it (tests).
    static void clearInstance();

    // The installed window manager; the default one when none was installed.
    IUUIWindowManager* getWindowManager();
    // Must come before the window loop starts; not owned.
    void setWindowManager(IUUIWindowManager* manager) { m_windowManager = manager; }

private:
    std::unique_ptr<CDefaultWindowManager> m_defaultWindowManager;
    IUUIWindowManager* m_windowManager = nullptr;
};

} // namespace UUII
