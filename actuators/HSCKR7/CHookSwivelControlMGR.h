// The hook swivel control's subsystem manager ("HSC", priority 22). It owns the hook position
// observer, makes it on its own thread in the create phase, has it find its points and starts
// it; the observer has no configuration and needs no calibration. It deletes the observer when
// the subsystem shuts down. Others reach the observer only through the HSCI messages, so the
// manager has no interface package of its own: setInstance registers it with the system manager
// and nobody asks for it.
#pragma once

#include "runtime/SYMI/ISubSystemMGR.h"

#include <memory>

namespace HSCKR7
{

class CHookPosition;

class CHookSwivelControlMGR : public SYMI::ISubSystemMGR
{
public:
    static constexpr unsigned PRIORITY = 22;

    // The manager table's entry: constructs the manager, gives it its thread and registers it.
    static void create();
    // Keeps the one manager and registers it with the system manager (when one exists). A null
    // manager, one of another class or a second registration is a broken invariant.
    static void setInstance(THMI::IThreadOwner* manager);

    CHookSwivelControlMGR();
    // Forgets the registered manager when it is this one.
    ~CHookSwivelControlMGR() override;

    const char* getName() const override { return "HSC"; }
    unsigned getPriority() const override { return PRIORITY; }

    void doCreateSubSystem() override;
    bool doResolveRelations() override;
    bool doReadConfiguration() override { return true; }
    void doInitialize(SYMI::CStepTokenPtr token) override;
    void doStart() override;
    void doTerminate() override {}
    void doShutdown() override;

    CHookPosition* getHookPosition() const { return m_hookPosition.get(); }

private:
    std::unique_ptr<CHookPosition> m_hookPosition;
};

} // namespace HSCKR7
