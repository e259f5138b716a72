// The upper shaft security's subsystem manager ("USS", priority 11). It makes the security on its
// own thread in the create phase and hands it the phases: relations (contexts and monoflop),
// configuration, initialisation (inputs, outputs, watchdog and statecharts). Terminate
// preparation stops the watchdog's parasites on their threads; termination deletes the security.
// A fatal error of the system ends the security's work for the run. Every other phase and run
// mode only completes its step.
#pragma once

#include "runtime/SYMI/ISubSystemMGR.h"

#include <memory>

namespace USSQD5
{

class CUpperShaftSecurity;

class CUpperShaftSecurityMGR : public SYMI::ISubSystemMGR
{
public:
    static constexpr unsigned PRIORITY = 11;

    // The manager table's entry: constructs the manager, gives it its thread and registers it.
    static void create();
    // Keeps the manager and registers it with the system manager. A null manager, one of
    // another class or a second registration is a broken invariant.
    static void setInstance(THMI::IThreadOwner* manager);
    // The registered manager, or null.
    static CUpperShaftSecurityMGR* getInstance();

    CUpperShaftSecurityMGR();
    ~CUpperShaftSecurityMGR() override;

    const char* getName() const override { return "USS"; }
    unsigned getPriority() const override { return PRIORITY; }

    void doCreateSubSystem() override;
    bool doResolveRelations() override;
    bool doReadConfiguration() override;
    void doInitialize(SYMI::CStepTokenPtr token) override;
    void doShutdown() override;
    void doPrepareTerminate(SYMI::CStepTokenPtr token) override;
    void doTerminate() override;
    void onFatalError() override;

    CUpperShaftSecurity* getSecurity() const { return m_security.get(); }

private:
    std::unique_ptr<CUpperShaftSecurity> m_security;
};

} // namespace USSQD5
