// The lower-thread subsystem's manager ("LTO", priority 15): makes the lower thread observer and
// the public parameter set "LTO" on its own thread in the create phase, loads the observer's
// configuration "LowerThreadObserver", and turns every boot phase and run-mode entry into a
// call or an event for the observer. By run mode: sewing, embroidery and stitch-regulator
// sewing watch the thread; Service, ProductionTest and Setup choose by sub-mode
// (SensorLowerBobbin polls the signal, UserSewing sews in Setup and locks otherwise,
// UserEmbroidery embroiders, any other locks); UICalibration locks.
//
// Every phase runs on the manager's thread, which is the observer's; other subsystems fetch the
// observer's interface from any thread.
#pragma once

#include "sensors_inputs/LTOI/ILowerThreadObserverMGR.h"

#include <atomic>
#include <memory>

namespace PARI
{
class CPublicParamSetPacker;
}

namespace LTOKR7
{

class CLowerThreadObserver;

class CLowerThreadObserverMGR : public LTOI::ILowerThreadObserverMGR
{
public:
    static constexpr unsigned PRIORITY = 15;

    // The manager table's entry: constructs the manager, gives it its thread and registers it.
    static void create();

    CLowerThreadObserverMGR();
    ~CLowerThreadObserverMGR() override;

    bool getThreadHint() const override { return true; }
    unsigned getPriority() const override { return PRIORITY; }

    void doCreateSubSystem() override;
    // False when the observer's signal input cannot be used (traced naming the point).
    bool doResolveRelations() override;
    // The set "LTO" is loaded and published, then the observer's configuration; a
    // configuration that does not load leaves the defaults, which the initialise step judges.
    bool doReadConfiguration() override;
    void doInitialize(SYMI::CStepTokenPtr token) override;
    void doPostCalibrate(SYMI::CStepTokenPtr token) override;
    void doStart() override;
    void doPrepareTerminate(SYMI::CStepTokenPtr token) override;
    void doTerminate() override;

    void doEnterSewingMode(SYMI::CStepTokenPtr token) override;
    void doEnterEmbroideryMode(SYMI::CStepTokenPtr token) override;
    void doEnterStitchRegulatorMode(SYMI::CStepTokenPtr token) override;
    using LTOI::ILowerThreadObserverMGR::doEnterEmbroideryMode;
    using LTOI::ILowerThreadObserverMGR::doEnterSewingMode;
    using LTOI::ILowerThreadObserverMGR::doEnterStitchRegulatorMode;
    void doEnterServiceOrSetupMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                                   SYMI::CStepTokenPtr token) override;
    void onEnterRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                        SYMI::CStepTokenPtr token) override;

    LTOI::ILowerThreadObserver* getLowerThreadObserver() override;

    CLowerThreadObserver* getObserver() const { return m_observer.load(); }
    PARI::CPublicParamSetPacker* getParameterSet() const { return m_parameterSet.get(); }

private:
    std::atomic<CLowerThreadObserver*> m_observer{nullptr};
    std::unique_ptr<PARI::CPublicParamSetPacker> m_parameterSet;
};

} // namespace LTOKR7
