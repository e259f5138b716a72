// The subsystem manager of the microcontroller link ("CAtmelMGR", priority 20): creates the
// link on its thread, resolves the hook position input, loads the link's configuration, starts
// and stops polling, and tells the link when the hook is turned out (sub-mode
// HookIsTurnedOut) and in again (leaving it). One instance, made by the start-up sequence.
#pragma once

#include "io/ATMELKR7/CAtmel.h"
#include "runtime/SYMI/ISubSystemMGR.h"

#include <memory>

namespace ATMELKR7
{

class CAtmelMGR : public SYMI::ISubSystemMGR
{
public:
    static constexpr unsigned PRIORITY = 20;

    // The start-up sequence's entry: constructs the manager, has the thread manager give it its
    // thread and installs it.
    static void create();
    // A second manager, or null, is a broken invariant; registers it with the system manager.
    static void setInstance(CAtmelMGR* manager);
    // The installed manager (null when none), noted as a relation with the system manager.
    static CAtmelMGR* getInstance();

    CAtmelMGR() = default;
    ~CAtmelMGR() override;

    const char* getName() const override { return "CAtmelMGR"; }
    unsigned getPriority() const override { return PRIORITY; }

    void doCreateSubSystem() override;
    bool doResolveRelations() override;
    bool doReadConfiguration() override;
    void doInitialize(SYMI::CStepTokenPtr token) override;
    void doPostCalibrate(SYMI::CStepTokenPtr token) override { (void)token; }
    void doStart() override;
    void onEnterRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                        SYMI::CStepTokenPtr token) override;
    void doPrepareTerminate(SYMI::CStepTokenPtr token) override;
    void doTerminate() override;

    CAtmel* getLink() const { return m_link.get(); }

private:
    std::unique_ptr<CAtmel> m_link;
};

} // namespace ATMELKR7
