// The wireless foot control's subsystem manager ("WFC", priority 11): makes the wireless foot
// control statechart on its own thread in the create phase and turns each phase into one call on
// it. Entering sub-mode 151 (pairing a wireless foot control) opens the wired foot control's
// input for the pairing measurements; every other run mode leaves it alone. It never registers
// as mode master, so the system manager never calls its mode-master operations. Others reach
// the wireless foot control only through its messages and its I/O points.
#pragma once

#include "runtime/SYMI/IChangeRunModeCB.h"
#include "runtime/SYMI/ISubSystemMGR.h"

#include <memory>

namespace WFC
{

class CWirelessFootControl;
class CWirelessPoints;

class CWirelessFootControlMGR : public SYMI::ISubSystemMGR, public SYMI::IChangeRunModeCB
{
public:
    static constexpr unsigned PRIORITY = 11;

    // The manager table's entry: constructs the manager, gives it its thread and registers it.
    static void create();
    // Keeps the one manager and registers it with the system manager. A null manager, one of
    // another class or a second registration is a broken invariant.
    static void setInstance(THMI::IThreadOwner* manager);
    static CWirelessFootControlMGR* getInstance();
    // The pedal's points outlive the subsystem: others poll them until their own termination,
    // which comes after this one's. The start-up routine lets them go once every subsystem has
    // ended.
    static void releasePoints();

    CWirelessFootControlMGR();
    ~CWirelessFootControlMGR() override;

    const char* getName() const override { return "WFC"; }
    unsigned getPriority() const override { return PRIORITY; }

    void doCreateSubSystem() override;
    bool doResolveRelations() override;
    bool doReadConfiguration() override;
    void doInitialize(SYMI::CStepTokenPtr token) override;
    void doStart() override;
    void doPrepareTerminate(SYMI::CStepTokenPtr token) override;
    void doTerminate() override;
    void onEnterRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                        SYMI::CStepTokenPtr token) override;
    void onSystemInitialized() override {}

    // Never the mode master: both are broken invariants.
    void onRunModeChangeRejected() override;
    void onSystemStarted() override;

    // On the manager's thread; null before the create phase and after termination.
    CWirelessFootControl* getWirelessFootControl() const { return m_control.get(); }

private:
    std::unique_ptr<CWirelessFootControl> m_control;
};

} // namespace WFC
