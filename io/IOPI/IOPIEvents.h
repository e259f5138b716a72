// The statechart events of the I/O point package, each class from a pool of 8. The stepper
// script commands' motion callbacks and the UART test's context each own one instance, flagged
// not to be deleted after consumption, and post it again each time.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMemoryPool.h"
#include "platform/oxf/OMEvent.h"

#include <cstdint>

namespace IOPI
{

// A stepper reported the end of a motion.
class evIOPIOnStepperMotorInterrupt : public OMEventOf<7401>
{
    CMEMORYPOOL_DECLARE(evIOPIOnStepperMotorInterrupt)
};

class evIOPINewOrder : public OMEventOf<7402>
{
    CMEMORYPOOL_DECLARE(evIOPINewOrder)

public:
    evIOPINewOrder(int32_t first = 0, int32_t second = 0) : first(first), second(second) {}
    int32_t first;
    int32_t second;
};

class evIOPIOrderSent : public OMEventOf<7403>
{
    CMEMORYPOOL_DECLARE(evIOPIOrderSent)

public:
    explicit evIOPIOrderSent(int32_t value = 0) : value(value) {}
    int32_t value;
};

class evIOPIBufferReleased : public OMEventOf<7404>
{
    CMEMORYPOOL_DECLARE(evIOPIBufferReleased)

public:
    explicit evIOPIBufferReleased(int32_t value = 0) : value(value) {}
    int32_t value;
};

class evIOPIConnected : public OMEventOf<7405>
{
    CMEMORYPOOL_DECLARE(evIOPIConnected)
};

class evIOPIDisconnected : public OMEventOf<7406>
{
    CMEMORYPOOL_DECLARE(evIOPIDisconnected)
};

class evIOPIReceived : public OMEventOf<7407>
{
    CMEMORYPOOL_DECLARE(evIOPIReceived)

public:
    explicit evIOPIReceived(int32_t value = 0) : value(value) {}
    int32_t value;
};

// A UART under test reported received data.
class evIOPIUARTReceived : public OMEventOf<7408>
{
    CMEMORYPOOL_DECLARE(evIOPIUARTReceived)
};

} // namespace IOPI
