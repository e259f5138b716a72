// The callback of a UART point: received data, sent data, errors. Called on the point's
// thread: implementations only post an event.
#pragma once

namespace IOPI
{

class IUartDeviceCB
{
public:
    virtual ~IUartDeviceCB() = default;
    virtual void onUartError(int code) = 0;
    virtual void onDataReceived() = 0;
    virtual void onDataSent() = 0;
};

} // namespace IOPI
