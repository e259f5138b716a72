// The presser foot pressure's subsystem manager ("PFP", priority 22). It makes the pressure
// statechart (which makes the control unit, the measurement, the stepper handler and the hop)
// and the public parameter set "SRC_CALIBRATION_PFP" on its own thread in the create phase, and
// hands every boot phase on to the statechart. The read phase fails when any of the presser
// foot's objects or strategies cannot be read; a set that cannot be loaded stays empty. No run
// mode asks anything of the presser foot.
#pragma once

#include "presser_foot/PFPI/IPresserFootPressureMGR.h"

#include <memory>

namespace PARI
{
class CPublicParamSetPacker;
}

namespace PFPKR7
{

class CPresserFootPressure;

class CPresserFootPressureMGR : public PFPI::IPresserFootPressureMGR
{
public:
    static constexpr unsigned PRIORITY = 22;

    // The manager table's entry: constructs the manager, gives it its thread and registers it.
    static void create();

    CPresserFootPressureMGR();
    ~CPresserFootPressureMGR() override;

    unsigned getPriority() const override { return PRIORITY; }

    void doCreateSubSystem() override;
    bool doResolveRelations() override;
    bool doReadConfiguration() override;
    void doInitialize(SYMI::CStepTokenPtr token) override;
    void doCalibrate(SYMI::CStepTokenPtr token) override;
    void doPrepareTerminate(SYMI::CStepTokenPtr token) override;
    void doTerminate() override;

    CPresserFootPressure* getStatechart() const { return m_pressureController.get(); }

private:
    std::unique_ptr<CPresserFootPressure> m_pressureController;
    std::unique_ptr<PARI::CPublicParamSetPacker> m_calibrationParameters;
};

} // namespace PFPKR7
