// The platform emulator's subsystem manager ("PFE", priority 13): the only part of the emulator
// the system manager boots. It makes the script activator in the create phase, configures it in
// the read-configuration phase and, in the initialise phase, has the emulator's items announce
// themselves; the first announcement delivered once messaging runs starts the emulator's tick.
// It is never the mode master and never starts messaging; every other phase and run-mode entry
// completes at once. Runs on its own thread of the owner name "PFE".
#pragma once

#include "emulator/PFE/CScriptActivator.h"
#include "runtime/SYMI/ISubSystemMGR.h"

#include <memory>

namespace PFE
{

class CListenerMGR : public SYMI::ISubSystemMGR
{
public:
    static constexpr unsigned PRIORITY = 13;

    // The manager table's entry: constructs the listener, gives it its thread and registers it.
    static void create();
    // Stores the listener once and registers it with the system manager; null or a second one is
    // a broken invariant.
    static void setInstance(THMI::IThreadOwner* manager);
    static CListenerMGR* getInstance();

    CListenerMGR() = default;
    ~CListenerMGR() override;

    const char* getName() const override { return "PFE"; }
    unsigned getPriority() const override { return PRIORITY; }
    void doCreateSubSystem() override;
    void doInitialize(SYMI::CStepTokenPtr token) override;
    void doPrepareModeChange(SYMI::CStepTokenPtr token) override { token = nullptr; }
    void doPrepareTerminate(SYMI::CStepTokenPtr token) override { token = nullptr; }
    bool doReadConfiguration() override;
    bool doResolveRelations() override { return true; }
    void doTerminate() override {}

    CScriptActivator* getScriptActivator() const { return m_scriptActivator.get(); }

private:
    std::unique_ptr<CScriptActivator> m_scriptActivator;
};

} // namespace PFE
