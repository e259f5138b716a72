// Told by a position notification that the main shaft entered its window. Called on the
// stitch-regulator subsystem's thread.
#pragma once

#include <cstdint>

namespace ASL
{

class IPositionNotificationCB
{
public:
    virtual ~IPositionNotificationCB() = default;
    // id: the notification's own (0 needle up, 1 needle up over the fabric, 2 needle down).
    virtual void onPositionReached(uint16_t id) = 0;
};

} // namespace ASL
