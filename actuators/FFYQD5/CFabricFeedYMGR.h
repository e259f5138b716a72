// The fabric feed's subsystem manager ("FFY", priority 1, among the most urgent owners). It
// owns the handler, makes it on its own thread in the create phase, has it read its
// configuration, and queues the boot calibration without waiting for the stepper: the calibrate
// phase ends at once.
#pragma once

#include "actuators/FFYI/IFabricFeedYMGR.h"

#include <memory>

namespace FFYQD5
{

class CFFYHandler;

class CFabricFeedYMGR : public FFYI::IFabricFeedYMGR
{
public:
    static constexpr unsigned PRIORITY = 1;

    // The manager table's entry: constructs the manager, gives it its thread and registers it.
    static void create();

    CFabricFeedYMGR();
    ~CFabricFeedYMGR() override;

    unsigned getPriority() const override { return PRIORITY; }
    void doCreateSubSystem() override;
    bool doResolveRelations() override { return true; }
    bool doReadConfiguration() override;
    void doInitialize(SYMI::CStepTokenPtr token) override;
    void doCalibrate(SYMI::CStepTokenPtr token) override;
    void doPrepareTerminate(SYMI::CStepTokenPtr token) override;
    void doTerminate() override;

    CFFYHandler* getHandler() const { return m_handler.get(); }

private:
    std::unique_ptr<CFFYHandler> m_handler;
};

} // namespace FFYQD5
