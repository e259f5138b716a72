// The subsystem manager of the manual increment encoders ("MIE", priority 11, thread short name
// "MIES"): makes the encoders with codes 1 and 2 on its thread, starts them at initialisation,
// takes them off the bus when the termination is prepared and ends them at termination. One
// instance, made by the start-up sequence.
#pragma once

#include "sensors_inputs/MIEI/IManualIncrementEncoderMGR.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace MIES
{

class CManualIncrementEncoder;

class CManualIncrementEncoderMGR : public MIEI::IManualIncrementEncoderMGR
{
public:
    static constexpr unsigned PRIORITY = 11;
    static constexpr const char* THREAD_SHORT_NAME = "MIES";
    static constexpr uint16_t ENCODER_CODES[] = {1, 2};

    // The start-up sequence's entry: constructs the manager, has the thread manager give it its
    // thread and installs it.
    static void create();

    CManualIncrementEncoderMGR() = default;
    // Ends the encoders that were never terminated.
    ~CManualIncrementEncoderMGR() override;

    unsigned getPriority() const override { return PRIORITY; }

    void doCreateSubSystem() override;
    // True when the message bus exists.
    bool doResolveRelations() override;
    bool doReadConfiguration() override { return true; }
    // Starts every encoder; each one that does not start fails the step.
    void doInitialize(SYMI::CStepTokenPtr token) override;
    // The step completes once every encoder has left the bus.
    void doPrepareTerminate(SYMI::CStepTokenPtr token) override;
    void doTerminate() override;

    MIEI::IManualIncrementEncoder* getEncoder(uint16_t code) override;

private:
    // The encoders in creation order; guarded by m_mutex, which getEncoder takes on any thread.
    std::mutex m_mutex;
    std::vector<CManualIncrementEncoder*> m_encoders;
};

} // namespace MIES
