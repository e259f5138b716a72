// The client of an input poller: told the current value when polling starts and every change
// after that, always on the poller's (the client's own) thread.
#pragma once

#include <cstdint>

namespace UHDI
{

class IInputPollerCB
{
public:
    virtual ~IInputPollerCB() = default;
    virtual void inputChanged(int32_t value) = 0;
};

} // namespace UHDI
