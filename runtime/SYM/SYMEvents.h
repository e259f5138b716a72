// The events of the system manager and its subsystem runners (ids 2601 to 2613).
#pragma once

#include "platform/oxf/OMEvent.h"
#include "runtime/SYMI/ERunModes.h"

namespace SYMI
{
class IChangeRunModeCB;
}

namespace THMI
{
class IThreadOwner;
}

namespace SYM
{

// A step finished (to the system manager).
struct evSYMDone : OMEventOf<2601>
{
};

// A step failed (to the system manager), or booting stopped (to every runner).
struct evSYMFatalError : OMEventOf<2602>
{
};

struct evSYMRegisterSubSystem : OMEventOf<2603>
{
    explicit evSYMRegisterSubSystem(THMI::IThreadOwner* m) : manager(m) {}
    THMI::IThreadOwner* manager;
};

// The running resolve step asked for this manager's interface.
struct evSYMResolveRelation : OMEventOf<2604>
{
    explicit evSYMResolveRelation(THMI::IThreadOwner* m) : manager(m) {}
    THMI::IThreadOwner* manager;
};

struct evSYMChangeRunMode : OMEventOf<2605>
{
    evSYMChangeRunMode(SYMI::ERunModes mode, SYMI::ESYMISubModes sub, SYMI::IChangeRunModeCB* cb)
        : runMode(mode), subMode(sub), requester(cb)
    {
    }
    SYMI::ERunModes runMode;
    SYMI::ESYMISubModes subMode;
    SYMI::IChangeRunModeCB* requester;
};

// Termination requested (to the system manager), or the next termination step (to a runner).
struct evSYMTerminate : OMEventOf<2606>
{
};

struct evSYMEnterRunMode : OMEventOf<2607>
{
    evSYMEnterRunMode(SYMI::ERunModes mode, SYMI::ESYMISubModes sub) : runMode(mode), subMode(sub)
    {
    }
    SYMI::ERunModes runMode;
    SYMI::ESYMISubModes subMode;
};

// Perform your next phase (to a runner).
struct evSYMNextStep : OMEventOf<2608>
{
};

struct evSYMRegisterModeMaster : OMEventOf<2609>
{
    explicit evSYMRegisterModeMaster(SYMI::IChangeRunModeCB* cb) : callback(cb) {}
    SYMI::IChangeRunModeCB* callback;
};

struct evSYMSubSystemsRegistered : OMEventOf<2610>
{
};

struct evSYMPrepareModeChange : OMEventOf<2611>
{
    evSYMPrepareModeChange(SYMI::ERunModes mode, SYMI::ESYMISubModes sub)
        : runMode(mode), subMode(sub)
    {
    }
    SYMI::ERunModes runMode;
    SYMI::ESYMISubModes subMode;
};

struct evSYMSystemCalibrated : OMEventOf<2612>
{
};

struct evSYMSystemInitialized : OMEventOf<2613>
{
};

} // namespace SYM
