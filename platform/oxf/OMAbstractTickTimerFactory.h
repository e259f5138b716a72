// The tick hook of the framework. One object may be installed (OXF::setTickTimerFactory, usually
// from a static initialiser, before OXF::init); OXF::init tells it the tick length, and on every
// tick, after the framework has advanced its own timeouts, the tick thread calls onTick. On the
// virtual clock, the thread that calls OXF::stepTicks is the tick thread.
#pragma once

#include <cstdint>

class OMAbstractTickTimerFactory
{
public:
    virtual ~OMAbstractTickTimerFactory() = default;

    // Called by OXF::init with the tick length in milliseconds.
    virtual void onInit(uint32_t tickMs) { (void)tickMs; }
    // Called on the tick thread once per tick.
    virtual void onTick() = 0;
};
