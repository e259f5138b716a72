// The component interface through which the service subsystem's manager drives its three active
// components (the mode master, the test master and the command listener) through the phases of
// the system manager. A component keeps a copy of a step token only while the work of the phase
// goes on in its statechart; the phase completes when the last copy goes. Service thread.
#pragma once

#include "runtime/SYMI/CStepTokenPtr.h"
#include "runtime/SYMI/ERunModes.h"

namespace SRC
{

class IReactive
{
public:
    virtual ~IReactive() = default;

    // Started once: reinitialize; else starts the component. Whether it is started.
    virtual bool initialize();
    // Stops a started component; always true. The token copy goes on return.
    virtual bool prepareTerminate(SYMI::CStepTokenPtr token);
    virtual void terminate() = 0;
    virtual void shutdown() {}
    virtual bool enterRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                              SYMI::CStepTokenPtr token) = 0;
    // Whether the component is started. The token copy goes on return.
    virtual bool prepareModeChange(SYMI::CStepTokenPtr token);
    virtual bool start() { return m_componentStarted; }
    virtual void reinitialize() {}
    virtual bool startComponent() = 0;
    virtual void stopComponent() = 0;

    bool isStarted() const { return m_componentStarted; }

protected:
    bool m_componentStarted = false;
};

} // namespace SRC
