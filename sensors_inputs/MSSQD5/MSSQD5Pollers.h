// How the foot control's observers let go of their pollers. A poller must be deinitialised
// before it is deleted; the observers are deleted on the foot control's thread, which is the
// pollers' own, so the poller takes the event at once and the deletion follows safely.
#pragma once

#include "io/UHD/UHDEvents.h"
#include "runtime/SYMI/CStepTokenPtr.h"

#include <memory>

namespace MSSQD5
{

template <class Poller> void deletePoller(std::unique_ptr<Poller>& poller)
{
    if (!poller)
        return;
    if (!poller->isIn("Deinitialized"))
        static_cast<void>(poller->triggerEvent(new UHD::evUHDDeinit(SYMI::CStepTokenPtr())));
    poller.reset();
}

} // namespace MSSQD5
