// The subsystem manager of the message bus ("MSB", thread priority 12). It builds the bus on
// its own thread when the subsystem is created, starts it when the subsystem initialises,
// announces the run mode the machine has started in, and ends the bus on termination. Its
// operations run on its thread, called by the system manager.
#pragma once

#include "runtime/MSBI/IMsgBusMGR.h"

#include <atomic>

namespace MSB
{

class CMsgBus;

class CMsgBusMGR : public MSBI::IMsgBusMGR
{
public:
    static constexpr unsigned PRIORITY = 12;

    // The start-up sequence's entry: constructs the manager, has the thread manager give it
    // its thread and registers it as the bus manager.
    static void create();

    CMsgBusMGR() = default;
    // Ends a bus that was never terminated.
    ~CMsgBusMGR() override;

    unsigned getPriority() const override { return PRIORITY; }
    void doCreateSubSystem() override;
    bool doResolveRelations() override { return true; }
    bool doReadConfiguration() override { return true; }
    // Starts the bus and lets it deliver; a bus that cannot start fails the step.
    void doInitialize(SYMI::CStepTokenPtr token) override;
    // Posts a CMsgAppModeStarted with the current run mode and sub-mode.
    void doStart() override;
    void doTerminate() override;

    MSBI::IMsgBus* getMsgBus() const override;

private:
    std::atomic<CMsgBus*> m_bus{nullptr};
};

} // namespace MSB
