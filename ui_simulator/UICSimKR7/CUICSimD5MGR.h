// The simulator panel's subsystem manager ("CUICSimKR7MGR", priority 29, on the window thread).
// It owns the simulation object and the simulator window: both are made in the create phase;
// resolve relations installs the window as the window host's window manager, so that the host,
// which opens its window in its own initialise phase after every subsystem resolved its
// relations, opens the simulator window. Initialise gives the simulation object the window
// thread; the later phases are handed to it. The simulation object ends through its own
// terminate; the window goes with the terminate phase, when the host no longer asks it.
#pragma once

#include "runtime/SYMI/ISubSystemMGR.h"

namespace UICSim
{
class CUISimulation;
}

namespace UICSimKR7
{

class CUIWinSimulation;

class CUICSimD5MGR : public SYMI::ISubSystemMGR
{
public:
    // The manager table's creator: makes the manager, gives it its thread, registers it.
    static void create();
    // A null manager or a second registration is a broken invariant; also registers the
    // manager with the system manager.
    static void setInstance(CUICSimD5MGR* manager);
    // The registered manager or null.
    static CUICSimD5MGR* getInstance();

    ~CUICSimD5MGR() override;

    const char* getName() const override { return "CUICSimKR7MGR"; }
    bool wantsWinThread() const override { return true; }
    unsigned getPriority() const override { return 29; }

    // Makes the simulation object and its things, then the simulator window.
    void doCreateSubSystem() override;
    // The simulation object on the window thread, initialised; the step completes when it
    // confirms. No window thread, or a simulation object that refuses it, fails the step.
    void doInitialize(SYMI::CStepTokenPtr token) override;
    void doPrepareTerminate(SYMI::CStepTokenPtr token) override;
    bool doReadConfiguration() override { return true; }
    // False without a window host; else the simulation object's answer, and on true the window
    // is installed as the host's window manager.
    bool doResolveRelations() override;
    void doStart() override;
    // The simulation object terminates; the window is uninstalled and deleted.
    void doTerminate() override;

    UICSim::CUISimulation* getSimulation() const { return m_simulation; }
    CUIWinSimulation* getWindow() const { return m_window; }

private:
    // True when the simulation object is on a thread (given the window thread when it had none).
    bool putOnWindowThread();

    UICSim::CUISimulation* m_simulation = nullptr;
    CUIWinSimulation* m_window = nullptr;
};

} // namespace UICSimKR7
