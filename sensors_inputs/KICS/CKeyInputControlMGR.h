// The subsystem manager of the key input control ("KIC", priority 11, thread short name "KICS"):
// makes the control on its thread, starts it at initialisation, takes it off the bus when the
// termination is prepared and ends it at termination. One instance, made by the start-up
// sequence.
#pragma once

#include "sensors_inputs/KICI/IKeyInputControlMGR.h"

#include <atomic>

namespace KICS
{

class CKeyInputControl;

class CKeyInputControlMGR : public KICI::IKeyInputControlMGR
{
public:
    static constexpr unsigned PRIORITY = 11;
    static constexpr const char* THREAD_SHORT_NAME = "KICS";

    // The start-up sequence's entry: constructs the manager, has the thread manager give it its
    // thread and installs it.
    static void create();

    CKeyInputControlMGR() = default;
    // Ends a control that was never terminated.
    ~CKeyInputControlMGR() override;

    unsigned getPriority() const override { return PRIORITY; }

    void doCreateSubSystem() override;
    // True when the message bus exists.
    bool doResolveRelations() override;
    bool doReadConfiguration() override { return true; }
    void doInitialize(SYMI::CStepTokenPtr token) override;
    // The step completes once the control has left the bus.
    void doPrepareTerminate(SYMI::CStepTokenPtr token) override;
    void doTerminate() override;

    KICI::IKeyInputControl* getKeyInputControl() override;

private:
    std::atomic<CKeyInputControl*> m_control{nullptr};
};

} // namespace KICS
