// The stitch-regulator subsystem's manager ("ASL", priority 9): makes the foot-mode statechart
// and the controller on its own thread in the create phase and turns every boot phase, run-mode
// entry, mode change and termination into calls on them. Its only logic is which run-mode
// entries concern the foot: sub-mode 47 (the sensor test) in any run mode, sub-modes 5 and 6
// (stitch regulation) in any run mode, the Service run mode marking both as service work, and
// sub-mode 101 (the automatic firmware update). The ProductionTest run mode only stops the
// controller's poll and leaves its flags as they were.
//
// The manager owns the subsystem's public set "ASL": the operator's needle stop position of
// stitch-regulator sewing and the request for its securing stitches, loaded in the configuration
// phase; it answers their change requests and publishes them, and the bus client reads them.
//
// Every phase runs on the manager's thread, which is the statecharts' thread.
#pragma once

#include "runtime/SYMI/ISubSystemMGR.h"

#include <memory>

namespace PARI
{
class CPublicParamSetPacker;
}

namespace ASL
{

class CASL;
class CMode;

class CAutomaticStitchLengthMGR : public SYMI::ISubSystemMGR
{
public:
    static constexpr unsigned PRIORITY = 9;
    static constexpr const char* NAME = "ASL";

    // The manager table's entry: constructs the manager, gives it its thread and registers it.
    static void create();
    // Stores the manager once and registers it for booting; a second call or null is a broken
    // invariant.
    static void setInstance(CAutomaticStitchLengthMGR* manager);
    static CAutomaticStitchLengthMGR* getInstance();

    CAutomaticStitchLengthMGR();
    ~CAutomaticStitchLengthMGR() override;

    const char* getName() const override { return NAME; }
    unsigned getPriority() const override { return PRIORITY; }

    void doCreateSubSystem() override;
    // False when a relation of the controller is missing (traced there).
    bool doResolveRelations() override;
    // False when the stored configuration cannot be used (traced there).
    bool doReadConfiguration() override;
    void doInitialize(SYMI::CStepTokenPtr token) override;
    void doStart() override;
    using SYMI::ISubSystemMGR::doPrepareModeChange;
    void doPrepareModeChange(SYMI::CStepTokenPtr token) override;
    void doPrepareTerminate(SYMI::CStepTokenPtr token) override;
    void doTerminate() override;
    void doEnterProductionTestMode(SYMI::ESYMISubModes subMode, SYMI::CStepTokenPtr token) override;
    void onEnterRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                        SYMI::CStepTokenPtr token) override;

    // Null before the create phase and after termination.
    CASL* getController() const { return m_controller.get(); }
    CMode* getMode() const { return m_mode.get(); }

private:
    std::unique_ptr<CMode> m_mode;
    std::unique_ptr<CASL> m_controller;
    std::unique_ptr<PARI::CPublicParamSetPacker> m_parameterSet;
};

} // namespace ASL
