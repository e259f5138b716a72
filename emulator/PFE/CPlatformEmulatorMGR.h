// The root of the platform emulator, one of the platform singletons of the start-up routine:
// made after the I/O point registry and the thread manager and before the EEPROM device and any
// subsystem manager. Its creation gives it the thread "PFE" (priority 15), makes the emulator
// there and waits until the emulator has loaded and set up the expression file and registered
// every simulated point and "IO_IicDevice", so every driver finds its points.
//
// A fault of the set-up (a file that cannot be read, a catalog without "ExpressionNamespace", a
// bad node) makes createInstance answer false with the fault in getStartupError; start-up then
// ends. Deleting the manager takes the points out of the registry and deletes the graph on the
// emulator's thread, then the emulator.
#pragma once

#include "runtime/SYMI/CStepTokenPtr.h"
#include "runtime/THMI/IThreadOwner.h"

#include <memory>
#include <string>

class OMOSEventFlag;

namespace PFE
{

class CPlatformEmulator;

class CPlatformEmulatorMGR : public THMI::IThreadOwner
{
public:
    static constexpr unsigned PRIORITY = 15;

    // A second instance is a broken invariant. False when the set-up failed: the instance is
    // then gone again and the fault is kept.
    [[nodiscard]] static bool createInstance();
    static CPlatformEmulatorMGR* getInstance();
    // None to delete is a broken invariant.
    static void deleteInstance();
    // The fault of the last failed createInstance.
    static const std::string& getStartupError();

    ~CPlatformEmulatorMGR() override;

    const char* getName() const override { return "PFE"; }
    unsigned getStackSize() const override { return 0; }
    bool getThreadHint() const override { return false; }
    bool wantsWinThread() const override { return false; }
    unsigned getPriority() const override { return PRIORITY; }

    // Announces the items (the listener's initialise phase, on the listener's thread).
    void initializeItems(SYMI::CStepTokenPtr token);

    CPlatformEmulator& getEmulator() const { return *m_emulator; }

private:
    CPlatformEmulatorMGR();
    bool start();
    // Runs evPFEShutdown on the emulator's thread and waits for it.
    void shutDown();

    std::unique_ptr<OMOSEventFlag> m_startupSignal;
    std::unique_ptr<CPlatformEmulator> m_emulator;
};

} // namespace PFE
