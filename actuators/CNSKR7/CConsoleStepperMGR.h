// The console stepper's subsystem manager ("CNS", priority 1, among the most urgent owners). It
// owns the handler, makes it on its own thread in the create phase, has it read its
// configuration and holds the calibrate phase until the handler's calibration has ended: the
// boot waits for the console stepper, and a failed calibration fails it.
#pragma once

#include "actuators/CNSI/IConsoleStepperMGR.h"

#include <memory>

namespace CNSKR7
{

class CCNSHandler;

class CConsoleStepperMGR : public CNSI::IConsoleStepperMGR
{
public:
    static constexpr unsigned PRIORITY = 1;

    // The manager table's entry: constructs the manager, gives it its thread and registers it.
    static void create();

    CConsoleStepperMGR();
    ~CConsoleStepperMGR() override;

    unsigned getPriority() const override { return PRIORITY; }
    void doCreateSubSystem() override;
    bool doResolveRelations() override { return true; }
    bool doReadConfiguration() override;
    void doInitialize(SYMI::CStepTokenPtr token) override;
    void doCalibrate(SYMI::CStepTokenPtr token) override;
    void doPrepareTerminate(SYMI::CStepTokenPtr token) override;
    void doTerminate() override;

    CCNSHandler* getHandler() const { return m_handler.get(); }

private:
    std::unique_ptr<CCNSHandler> m_handler;
};

} // namespace CNSKR7
