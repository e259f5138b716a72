// The framework's tick hook: the one tick thread advances the framework's timeouts and then,
// through this hook, the message timers (CMsgTimer::onTick). One static instance installs itself
// before the framework is initialised; the framework tells it the tick length.
#pragma once

#include "platform/oxf/OMAbstractTickTimerFactory.h"

#include <cstdint>

namespace MSGI
{

class CMyTimerFactory : public OMAbstractTickTimerFactory
{
public:
    CMyTimerFactory();
    ~CMyTimerFactory() override;

    // The tick length becomes the message timers' tick unit.
    void onInit(uint32_t tickMs) override;
    // On the tick thread, after the framework's timeouts.
    void onTick() override;

    static CMyTimerFactory& getInstance();
};

} // namespace MSGI
