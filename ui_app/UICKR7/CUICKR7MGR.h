// The user-interface subsystem manager of this machine ("UIC", version "UICD5" 1.23.45,
// priority 30): on the window thread it creates the main application in the create phase and
// hands every later phase to it through its base. A fatal error anywhere in the system puts
// the fatal exception on the bus, which the exceptions list shows; the termination that follows
// waits for the user to confirm it, or a short grace period (CUIFatalErrorNotice). A boot that
// stopped before the user interface's initialise has no window loop and no exceptions on the
// bus yet: the host opens its window for the notice, which lists the error itself. The main
// application is never deleted by the manager; it ends through its own terminate.
#pragma once

#include "ExternalSource/PrecompiledHeader/CVersionInfo.h"
#include "ui_utilities/UICI/IUICMGR.h"

#include <cstdint>
#include <memory>
#include <string>

namespace UICKR7
{

class CUIFatalErrorNotice;
class CUIMainApp;

class CUICKR7MGR : public UICI::IUICMGR
{
public:
    static constexpr const char* FATAL_ERROR_TEXT = "FATAL ERROR! PLEASE RESTART MACHINE!";
    static constexpr int32_t FATAL_SEVERITY = 2;

    // The manager table's creator: makes the manager, gives it its thread, registers it.
    static void create();

    bool getThreadHint() const override { return true; }
    unsigned getPriority() const override { return 30; }
    // Constructs the main application (no thread) and creates its things; their answer is not
    // looked at.
    void doCreateSubSystem() override;
    ~CUICKR7MGR() override;

    // Posts MSBI::CMsgException (fatal, id -1, FATAL_ERROR_TEXT) on the bus, then one naming the
    // last file refused or damaged when there was one (EXMI::lastFileFault); before the main
    // application was initialised, asks the host to open its window for the notice.
    void onFatalError() override;
    UICI::IUIMainApp* getMainApp() override;
    // A boot that ended before the initialise phase left the main application without its
    // thread: it is given the window thread first, so that it deinitialises and terminates as
    // after a whole boot (without a window thread the two phases leave it alone). After a fatal
    // error the step first holds until the user confirmed the exceptions window or the grace
    // period passed.
    void doPrepareTerminate(SYMI::CStepTokenPtr token) override;
    void doTerminate() override;

    const CVersionInfo& getVersion() const { return m_version; }

private:
    // True when the main application is on a thread.
    bool putOnWindowThread();

    CVersionInfo m_version{"UICD5", 1, 23, 45};
    CUIMainApp* m_mainApp = nullptr;
    bool m_fatalError = false;
    // The last file refused or damaged when the fatal error came; empty when none.
    std::string m_fatalCause;
    // The boot stopped before initialise and the host's window opens for the notice: the notice
    // lists the error in the exceptions model itself.
    bool m_listOnScreen = false;
    std::unique_ptr<CUIFatalErrorNotice> m_fatalErrorNotice;
};

} // namespace UICKR7
