// The operating-item front end of the emulator: one small window per output item with its value
// (and an edit box and "Set" for an item that can be set), and "List of Controls" to show and
// hide them. An alternative to the simulator panel that nothing in the start-up makes; made by
// createInstance, it owns the window thread's creator of its environment and the
// operating-item thread that owns its windows.
//
// Threads: createInstance blocks its caller (never the window thread) until the environment
// exists on the window thread. Deleting the manager ends the operating-item thread and frees
// the controls, their windows and the environment: call it when the window thread no longer
// delivers to them (after its loop ended, or when it is idle).
#pragma once

#include "emulator/PFGWin32/CGuiEnvironmentCreator.h"
#include "platform/win/WinWindows.h"
#include "runtime/THMI/IThreadOwner.h"

#include <memory>
#include <thread>

namespace PFGWin32
{

class CPlatformEmulatorStandardGuiMGR : public THMI::IThreadOwner
{
public:
    // A second manager is a broken invariant.
    static void createInstance();
    static void deleteInstance();
    static CPlatformEmulatorStandardGuiMGR* getInstance();

    ~CPlatformEmulatorStandardGuiMGR() override;

    const char* getName() const override { return "PFGWin32"; }
    bool wantsWinThread() const override { return true; }
    unsigned getPriority() const override { return 30; }

    CGuiEnvironmentCreator* getCreator() const { return m_creator.get(); }
    DWORD getItemThreadId() const { return m_itemThreadId; }

private:
    CPlatformEmulatorStandardGuiMGR();
    void create();

    std::unique_ptr<CGuiEnvironmentCreator> m_creator;
    std::thread m_itemThread;
    DWORD m_itemThreadId = 0;
};

} // namespace PFGWin32
