// The user-interface subsystem manager of this machine ("UIC", version "UICD5" 1.23.45,
// priority 30): on the window thread it creates the main application in the create phase and
// hands every later phase to it through its base. A fatal error anywhere in the system puts
// the fatal exception on the bus, which the exceptions list shows. The main application is
// never deleted by the manager; it ends through its own terminate.
#pragma once

#include "ExternalSource/PrecompiledHeader/CVersionInfo.h"
#include "ui_utilities/UICI/IUICMGR.h"

namespace UICKR7
{

class CUIMainApp;

class CUICKR7MGR : public UICI::IUICMGR
{
public:
    static constexpr const char* FATAL_ERROR_TEXT = "FATAL ERROR! PLEASE RESTART MACHINE!";

    // The manager table's creator: makes the manager, gives it its thread, registers it.
    static void create();

    bool getThreadHint() const override { return true; }
    unsigned getPriority() const override { return 30; }
    // Constructs the main application (no thread) and creates its things; their answer is not
    // looked at.
    void doCreateSubSystem() override;
    // Posts MSBI::CMsgException (fatal, id -1, FATAL_ERROR_TEXT) on the bus.
    void onFatalError() override;
    UICI::IUIMainApp* getMainApp() override;
    // A boot that ended before the initialise phase left the main application without its
    // thread: it is given the window thread first, so that it deinitialises and terminates as
    // after a whole boot (without a window thread the two phases leave it alone).
    void doPrepareTerminate(SYMI::CStepTokenPtr token) override;
    void doTerminate() override;

    const CVersionInfo& getVersion() const { return m_version; }

private:
    // True when the main application is on a thread.
    bool putOnWindowThread();

    CVersionInfo m_version{"UICD5", 1, 23, 45};
    CUIMainApp* m_mainApp = nullptr;
};

} // namespace UICKR7
