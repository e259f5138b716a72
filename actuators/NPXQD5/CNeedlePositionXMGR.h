// The needle position's subsystem manager ("NPX", priority 1, among the most urgent owners). It
// owns the handler, makes it on its own thread in the create phase, has it read its
// configuration, and queues the boot calibration without waiting for the stepper: the calibrate
// phase ends at once. A fatal error switches the stepper current off.
#pragma once

#include "actuators/NPXI/INeedlePositionXMGR.h"

#include <memory>

namespace NPXQD5
{

class CNPXHandler;

class CNeedlePositionXMGR : public NPXI::INeedlePositionXMGR
{
public:
    static constexpr unsigned PRIORITY = 1;

    // The manager table's entry: constructs the manager, gives it its thread and registers it.
    static void create();

    CNeedlePositionXMGR();
    ~CNeedlePositionXMGR() override;

    unsigned getPriority() const override { return PRIORITY; }
    void doCreateSubSystem() override;
    bool doResolveRelations() override { return true; }
    bool doReadConfiguration() override;
    void doInitialize(SYMI::CStepTokenPtr token) override;
    void doCalibrate(SYMI::CStepTokenPtr token) override;
    void doPrepareTerminate(SYMI::CStepTokenPtr token) override;
    void doTerminate() override;
    void onFatalError() override;

    CNPXHandler* getHandler() const { return m_handler.get(); }

private:
    std::unique_ptr<CNPXHandler> m_handler;
};

} // namespace NPXQD5
