// Makes the operating-item front end's environment on the window thread, where its receivers
// must live, while the caller of start waits for it.
//
//   ROOT
//    └─ running ── evPFGWin32Startup / make the environment, signal ──> running
#pragma once

#include "emulator/PFGWin32/CGuiEnvironment.h"
#include "platform/oxf/OMOSEventFlag.h"
#include "platform/oxf/OMReactive.h"

#include <memory>

namespace PFGWin32
{

class CGuiEnvironmentCreator : public OMReactive
{
public:
    explicit CGuiEnvironmentCreator(OMThread* thread);
    ~CGuiEnvironmentCreator() override;

    // Sends the start-up with the operating-item thread's id to the statechart and waits until
    // the environment exists. Never on the window thread itself.
    void start(DWORD itemThreadId);

    CGuiEnvironment* getEnvironment() const { return m_environment.get(); }

private:
    OMOSEventFlag m_started;
    std::unique_ptr<CGuiEnvironment> m_environment;
};

} // namespace PFGWin32
