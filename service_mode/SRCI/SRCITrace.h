// The send trace of the service test messages: the message system's send header, then the text
// of the message's one value. Written on the sender's thread while the message enters its channel.
#pragma once

#include "runtime/MSGI/IMessage.h"

#include <cstdint>

namespace SRCI
{

// texts holds the value texts of 0 .. count-1. A value outside them arrives from a bus peer as
// well as from our own code, so it is written as its number rather than stopping the machine.
void traceValueSend(MSGI::IMessage& message, int32_t value, const char* const* texts,
                    int32_t count);

} // namespace SRCI
