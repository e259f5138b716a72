// The stand-in for the machine controller ("MAC") while that subsystem is not built. Besides
// finishing every phase at once like any stand-in, it does the one thing the running machine
// cannot do without: when the system is initialised it switches message delivery on (every
// typed message sent until then is delivered now, and message timers start counting) and
// reports the system initialised on the message bus, with an empty welcome text. Runs on its
// own "MAC" thread, called by its runner.
#pragma once

#include "runtime/SYM/CPlaceholderMGR.h"

namespace SYM
{

class CMachineControllerPlaceholderMGR : public CPlaceholderMGR
{
public:
    // The machine controller's thread priority.
    static constexpr unsigned PRIORITY = 25;

    // The manager table's entry: constructs the stand-in, gives it its thread and registers it.
    static void create();

    CMachineControllerPlaceholderMGR() : CPlaceholderMGR("MAC") {}

    unsigned getPriority() const override { return PRIORITY; }
    void onSystemInitialized() override;
};

} // namespace SYM
